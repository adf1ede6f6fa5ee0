/*
 * Pins down which strings count as plain asset names: letters, digits, underscores and dashes
 * pass, while path separators, dots, blanks and the empty name fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/FileNames.h"

namespace sf::test {
namespace {

TEST(FileNames, OnlyPlainNamesReachAnAssetFolder) {
  for (const char* ok : {"hero", "food_apple", "btn-play", "A1"}) EXPECT_TRUE(files::IsPlainName(ok)) << ok;
  for (const char* bad : {"", "..", "../hero", "a/b", "a\\b", ".hidden", "hero.svg", "/etc/passwd", "a b",
                          "x\n"})
    EXPECT_FALSE(files::IsPlainName(bad)) << bad;
  // 64 characters is the longest name accepted.
  EXPECT_TRUE(files::IsPlainName(std::string(64, 'a')));
  EXPECT_FALSE(files::IsPlainName(std::string(65, 'a')));
}

}  // namespace
}  // namespace sf::test

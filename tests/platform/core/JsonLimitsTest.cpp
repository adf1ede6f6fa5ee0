/*
 * Runs raw text through the nesting check and compares the outcome with what each case expects,
 * then reads the limit and byte offset out of the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonLimits.h"

namespace sf::test {
namespace {

std::string Nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonLimits, NestingIsCountedOnTheRawTextOutsideStrings) {
  struct Case {
    const char* name;
    std::string text;
    bool tooDeep;
  };
  // Only open depth counts, not the number of brackets: 100 levels opened and closed twice stay at
  // 100. The string cases hold 1,000 unclosed brackets that must not count, while after an escaped
  // backslash the quote does end the string.
  const Case cases[] = {
      {"flat", R"({"a": [1, 2, {"b": 3}]})", false},
      {"exactly at the limit", Nested(files::kMaxJsonDepth), false},
      {"one past the limit", Nested(files::kMaxJsonDepth + 1), true},
      {"objects count as arrays do", Nested(files::kMaxJsonDepth + 1, '{', '}'), true},
      {"deep then shallow again", Nested(100) + Nested(100), false},
      {"100,000 deep", Nested(100000), true},
      {"brackets inside a string are text", "[\"" + std::string(1000, '[') + "\"]", false},
      {"an escaped quote does not end the string", "[\"\\\"" + std::string(1000, '{') + "\"]", false},
      {"an escaped backslash does", "[\"\\\\\"" + Nested(files::kMaxJsonDepth + 1) + "]", true},
      {"stray closers do not go below zero", std::string(500, ']') + Nested(files::kMaxJsonDepth), false},
  };
  for (const Case& c : cases) {
    const std::string problem = files::JsonNestingProblem(c.text);
    EXPECT_EQ(!problem.empty(), c.tooDeep) << c.name << ": " << problem;
    if (c.tooDeep) EXPECT_NE(problem.find("nests deeper than 128 levels (at byte "), std::string::npos) << problem;
  }
  // The third bracket, at byte 2 counted from 0, is the first past a limit of 2.
  EXPECT_EQ(files::JsonNestingProblem(Nested(3), 2), "nests deeper than 2 levels (at byte 2)");
}

}  // namespace
}  // namespace sf::test

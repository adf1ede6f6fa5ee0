/*
 * Exercises two file operations on a real folder: replacing a file's contents by way of a
 * temporary file, and moving a file aside under a free name. Each test looks at the result on disk
 * as well as the return value and error text, and lists the folder where a leftover temporary
 * would show.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so the tests compare against text that
  // is not empty.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own per test, removed afterwards.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("snackfall-files-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is removed but not created, which lets the first test show that ReplaceFile makes
    // missing parents itself.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> Names(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, ReplaceFileMakesTheFolderAndLeavesOnlyTheFile) {
  const fs::path path = dir_ / "a" / "b" / "file.json";
  std::string error;
  ASSERT_TRUE(files::ReplaceFile(path.string(), "one", &error)) << error;
  // The second call meets an existing file, the first did not; both have to succeed.
  ASSERT_TRUE(files::ReplaceFile(path.string(), "two", &error)) << error;
  EXPECT_EQ(ReadText(path), "two");
  EXPECT_EQ(Names(path.parent_path()), std::vector<std::string>{"file.json"});
}

TEST_F(AtomicFileTest, AFailedReplaceNamesTheFileAndLeavesNoTemporary) {
  const fs::path path = dir_ / "file.json";
  fs::create_directories(path / "inside");  // a folder in the file's place: the rename fails
  std::string error;
  EXPECT_FALSE(files::ReplaceFile(path.string(), "new", &error));
  // Searching backwards from position 0 can match just at the start, which makes this a prefix
  // test. The system's own reason follows and is left open.
  EXPECT_EQ(error.rfind(path.string() + ": cannot replace the file: ", 0), 0u) << error;
  EXPECT_TRUE(fs::is_directory(path / "inside"));
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"file.json"}) << "the temporary file is removed";
}

TEST_F(AtomicFileTest, MoveAsideNeverOverwritesAnEarlierFileMovedAside) {
  fs::create_directories(dir_);
  const fs::path path = dir_ / "file.json";
  const std::string contents[] = {"first", "second", "third"};
  std::vector<std::string> asides;
  for (const std::string& text : contents) {
    // The file is written anew in each round because the previous one was moved away.
    std::ofstream(path, std::ios::binary) << text;
    std::string error;
    const auto aside = files::MoveAside(path.string(), ".broken", &error);
    ASSERT_TRUE(aside) << error;
    asides.push_back(*aside);
  }
  const std::string base = path.string() + ".broken";
  // The first name has no number and counting starts at 2, so three moves give ".broken",
  // ".broken-2" and ".broken-3".
  EXPECT_EQ(asides, (std::vector<std::string>{base, base + "-2", base + "-3"}));
  for (std::size_t i = 0; i < asides.size(); ++i) EXPECT_EQ(ReadText(asides[i]), contents[i]);
  EXPECT_FALSE(fs::exists(path));

  std::string error;
  EXPECT_FALSE(files::MoveAside((dir_ / "missing").string(), ".broken", &error));
  EXPECT_NE(error.find("cannot move it aside"), std::string::npos) << error;
}

}  // namespace
}  // namespace sf::test

/*
 * Opens, writes and closes a log file in a scratch folder and reads the result back from disk, to
 * check when an existing log is kept and when it is moved to the .1 name. The fixture gives each
 * test an empty folder and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test runs at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("snackfall-log-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log::SetQuiet(true);
  }
  void TearDown() override {
    log::CloseFile();
    log::SetQuiet(false);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LogFile, ASmallLogIsAppendedToAndABigOneMovesAsideReplacingTheOlderCopy) {
  const fs::path path = dir_ / "snackfall.log";
  const fs::path old = dir_ / "snackfall.log.1";
  std::ofstream(old) << "the oldest run\n";
  std::ofstream(path) << "first run\n";

  ASSERT_TRUE(log::OpenFile(path.string(), 64));
  log::Info("second run");
  log::CloseFile();
  EXPECT_EQ(Read(path), "first run\nsecond run\n");
  EXPECT_EQ(Read(old), "the oldest run\n");

  // The log holds 21 bytes here; 101 more bring it to 122, past the limit of 64, so the next open
  // moves it aside.
  std::ofstream(path, std::ios::app) << std::string(100, 'x') << "\n";
  ASSERT_TRUE(log::OpenFile(path.string(), 64));
  log::Warning("third run");
  log::CloseFile();
  EXPECT_EQ(Read(path), "warning: third run\n");
  EXPECT_EQ(Read(old), "first run\nsecond run\n" + std::string(100, 'x') + "\n");

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner may read or write the new log.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogFile, AFolderInTheLogsPlaceIsLeftAloneAndReported) {
  const fs::path path = dir_ / "snackfall.log";
  fs::create_directories(path);
  EXPECT_FALSE(log::OpenFile(path.string(), 0));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_FALSE(fs::exists(dir_ / "snackfall.log.1"));
}

}  // namespace
}  // namespace sf::test

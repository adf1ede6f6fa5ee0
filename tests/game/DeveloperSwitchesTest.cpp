// The developer switch file (assets/config/developer.json): only a small, plain JSON file
// with "grantTestCoins": true turns the test coins on; anything else leaves them off with
// a message, and never stops the start.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/Registration.h"
#include "platform/core/Log.h"
#include "shell/ProgressStoreHelper.h"

namespace game::test {
namespace {

class DeveloperSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; tests
    // in one process reuse the path, so it is emptied first.
    assets_ = std::filesystem::temp_directory_path() / ("snackfall-devswitch-" + std::to_string(::getpid()));
    std::filesystem::remove_all(assets_);
    std::filesystem::create_directories(assets_ / "config");
    sf::log::SetQuiet(true);
    sf::log::ClearHistory();
  }
  void TearDown() override {
    sf::log::SetQuiet(false);
    std::filesystem::remove_all(assets_);
    // The switch is static and would otherwise stay on for later tests in this process.
    ProgressStoreHelper::grantTestCoins = false;
  }
  std::filesystem::path File() const { return assets_ / "config" / "developer.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // Configure reads it.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

  std::filesystem::path assets_;
};

TEST_F(DeveloperSwitches, OnlyAPlainTrueTurnsTheTestCoinsOn) {
  Write(R"({"grantTestCoins": true})");
  Configure(assets_.string());
  EXPECT_TRUE(ProgressStoreHelper::grantTestCoins);

  // The switch is still on from the first half, so the check below shows that Configure itself
  // turns it off.
  std::filesystem::remove(File());
  Configure(assets_.string());
  EXPECT_FALSE(ProgressStoreHelper::grantTestCoins) << "no file: off, silently";
  EXPECT_TRUE(sf::log::History().empty() || sf::log::History().back().find("developer.json") == std::string::npos);
}

TEST_F(DeveloperSwitches, AFileItCannotTrustLeavesThemOffWithAMessage) {
  struct Case {
    const char* label;
    std::string text;
    const char* says;
  };
  // The two longest inputs, each at least 200,000 characters, expect only the file's name in the
  // message, not a particular reason.
  const Case cases[] = {
      {"not JSON", "{grantTestCoins: true", "not a JSON object"},
      {"a number past a double", R"({"grantTestCoins": true, "x": 1e999})", "not a JSON object"},
      {"nested deep", std::string(100000, '[') + std::string(100000, ']'), "developer.json"},
      {"too large", R"({"grantTestCoins": true, "pad": ")" + std::string(200000, 'x') + "\"}", "developer.json"},
      {"not a bool", R"({"grantTestCoins": 1})", "must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting from true makes the result meaningful; a leftover false would pass without
    // Configure doing anything.
    ProgressStoreHelper::grantTestCoins = true;
    sf::log::ClearHistory();
    Write(c.text);
    Configure(assets_.string());
    EXPECT_FALSE(ProgressStoreHelper::grantTestCoins);
    // Stops the test here when nothing was logged, because back() on an empty history is
    // undefined.
    ASSERT_FALSE(sf::log::History().empty());
    EXPECT_NE(sf::log::History().back().find(c.says), std::string::npos) << sf::log::History().back();
  }

  // A pipe in the file's place is refused at once rather than waited on.
  std::filesystem::remove(File());
  // Opening a pipe for reading normally blocks until a writer appears, so a failure here would
  // show as a hang.
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  ProgressStoreHelper::grantTestCoins = true;
  Configure(assets_.string());
  EXPECT_FALSE(ProgressStoreHelper::grantTestCoins);
}

}  // namespace
}  // namespace game::test

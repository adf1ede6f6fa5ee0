/*
 * Shared ground for the services tests: helpers to read and write small files, the shipped config,
 * and a fixture with a world and a directory of its own. SetUp clears what earlier tests may have
 * left in the log and the locator before it installs the pump, and TearDown resets the locator and
 * deletes the directory.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesConfig.h"
#include "platform/ui/Registration.h"

namespace sf::test {

inline std::string ShippedConfigPath() { return ServicesConfigPath(SNACKFALL_SOURCE_ASSETS); }

inline ServicesConfig ShippedConfig() {
  ServicesConfig config;
  std::string error;
  // ADD_FAILURE is used because the ASSERT macros can't be used in a function that returns a
  // value. The test goes on with whatever the config then holds.
  if (!LoadServicesConfig(ShippedConfigPath(), config, error)) ADD_FAILURE() << error;
  return config;
}

// A file that can't be opened reads as an empty string, without an error.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read right after.
  std::ofstream(path, std::ios::binary) << text;
}

/// A world with the services pump, a fresh data directory, the shipped config, and the
/// locator reset around each test.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    log::ClearHistory();
    ui::RegisterComponents();
    // The reset comes first so that no service from an earlier test is still registered when the
    // pump is installed.
    services::Reset();
    services::Install(world);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests that run in parallel out of each other's
    // directories.
    dataDir = std::filesystem::temp_directory_path() /
              ("sf-services-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    config = ShippedConfig();
  }
  void TearDown() override {
    services::Reset();
    std::filesystem::remove_all(dataDir);
  }

  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  // Matches part of a line, and lines stay in the history until it is cleared, so loops over cases
  // have to clear it between rounds.
  bool Logged(const std::string& fragment) const {
    for (const std::string& line : log::History())
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  EngineWorld world;
  std::filesystem::path dataDir;
  ServicesConfig config;
};

}  // namespace sf::test

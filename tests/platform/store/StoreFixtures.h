#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

namespace sf::test {

/// A fresh folder per test holding "progress.json", removed afterwards; the log is
/// quiet and its history cleared.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/store-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/progress.json";
    log::SetQuiet(true);
    log::ClearHistory();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  /// The folder's entries by name, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  /// Entries whose names start with `prefix`.
  std::vector<std::string> EntriesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& name : Entries()) {
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }
  /// A logged line holding every one of `parts`, or "" when there is none.
  static std::string LogLineWith(std::initializer_list<std::string> parts) {
    for (const std::string& line : log::History()) {
      bool all = true;
      for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return line;
    }
    return "";
  }
  static std::string AllLog() {
    std::ostringstream out;
    for (const std::string& line : log::History()) out << line << '\n';
    return out.str();
  }

  /// Saves `values` through a store of its own at `path` and checks it worked.
  static void SaveValues(const std::string& path, const std::map<std::string, int>& values) {
    ProgressStore store(path);
    store.Load();
    for (const auto& [key, value] : values) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }

  std::string dir_;
  std::string path_;
};

}  // namespace sf::test

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/Settings.h"

namespace sf::settings {

/// The environment variable that puts the settings file in another folder (tests,
/// portable installs); an override folder given by the caller (a command-line flag)
/// wins over it.
inline constexpr const char* kConfigDirVariable = "SNACKFALL_CONFIG_DIR";

/// Where the settings file lives: <override>/settings.json when an override folder is
/// given, else <$SNACKFALL_CONFIG_DIR>/settings.json, else
/// <$XDG_CONFIG_HOME>/snackfall/settings.json (only an absolute one counts), else
/// <$HOME>/.config/snackfall/settings.json. Empty strings count as not given; empty
/// when none is given (the settings are then kept in memory only).
std::filesystem::path ChooseSettingsPath(const std::string& overrideDir, const std::string& configDirVariable,
                                         const std::string& xdgConfigHome, const std::string& home);
/// The same from this process's environment.
std::filesystem::path SettingsPathFromEnvironment(const std::string& overrideDir = "");

/// The settings of this run and their file. Main thread only.
class Store {
 public:
  /// `path` empty: nothing is read or written.
  explicit Store(std::filesystem::path path);

  /// Reads the file. A missing file gives the defaults (the file is written at the
  /// first change). A broken one is logged with its path and problem, moved aside to
  /// settings.json.broken (settings.json.broken-2, ... when an older one is there, so
  /// that none is lost) and replaced by the defaults. A file that reads well but that
  /// the check (SetCheck) finds a problem in counts as broken.
  /// Never fails: the game always starts with usable settings.
  void Load();

  /// What Load asks of settings read from the file beyond their format: the problem
  /// that makes them unusable ("keys.jump: D already moves right"), "" when none (the
  /// input module's bindings rules, which this module does not know). None by default.
  void SetCheck(std::function<std::string(const Settings&)> check) { check_ = std::move(check); }

  const Settings& Get() const { return settings_; }
  const std::filesystem::path& Path() const { return path_; }

  /// Replaces the settings. When they differ from the current ones the file is written
  /// at once (atomically: files::ReplaceFile) and the listeners are told. False when
  /// the write failed (logged; the new settings stay in force for this run).
  bool Set(const Settings& settings);
  bool SetMusicVolume(float volume);
  bool SetEffectsVolume(float volume);
  bool SetFullscreen(bool fullscreen);
  bool SetKeys(const std::string& action, std::vector<std::string> names);
  bool SetGamepad(const std::string& action, std::vector<std::string> names);

  /// Called after every change (by Set or a setter) with the new settings; not on
  /// Load. Returns a number for StopListening. Listeners are called in the order added.
  int OnChanged(std::function<void(const Settings&)> listener);
  /// The listener is not called again (also when asked from inside a listener).
  void StopListening(int listener);

 private:
  std::filesystem::path path_;
  std::function<std::string(const Settings&)> check_;
  Settings settings_ = Settings::Defaults();
  bool writable_ = true;  // false while a broken file that could not be moved aside is in place
  bool unsaved_ = false;  // the last write failed: the settings in force are not on disk
  std::vector<std::pair<int, std::function<void(const Settings&)>>> listeners_;
  int lastListener_ = 0;
};

/// The settings of this run, for every part of the game in every mode: a settings
/// screen reads them here and changes them through the store's setters, and the audio
/// and input of the running world follow each change. The app provides the store of
/// the run: the file in the user's config folder in window mode, one in memory (no
/// file) in headless and scripted runs. When none is provided (tests) it is a store in
/// memory with the defaults. Main thread only.
Store& Get();
/// Not owned; it must outlive its provision. nullptr goes back to the store in memory.
void Provide(Store* store);

}  // namespace sf::settings

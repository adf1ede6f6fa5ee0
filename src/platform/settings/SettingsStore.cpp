#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace sf::settings {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::filesystem::path ChooseSettingsPath(const std::string& overrideDir, const std::string& configDirVariable,
                                         const std::string& xdgConfigHome, const std::string& home) {
  const char* kFile = "settings.json";
  if (!overrideDir.empty()) return std::filesystem::path(overrideDir) / kFile;
  if (!configDirVariable.empty()) return std::filesystem::path(configDirVariable) / kFile;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  if (!xdgConfigHome.empty() && std::filesystem::path(xdgConfigHome).is_absolute())
    return std::filesystem::path(xdgConfigHome) / "snackfall" / kFile;
  if (!home.empty()) return std::filesystem::path(home) / ".config" / "snackfall" / kFile;
  return {};
}

std::filesystem::path SettingsPathFromEnvironment(const std::string& overrideDir) {
  return ChooseSettingsPath(overrideDir, Env(kConfigDirVariable), Env("XDG_CONFIG_HOME"), Env("HOME"));
}

Store::Store(std::filesystem::path path) : path_(std::move(path)) {}

void Store::Load() {
  settings_ = Settings::Defaults();
  if (path_.empty()) {
    log::Warning("settings: no config folder (neither XDG_CONFIG_HOME nor HOME is set); settings last this run only");
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || std::filesystem::is_directory(path_, ec)) {
    log::Error("settings: cannot read " + path_.string() + "; using the defaults for this run");
    return;
  }
  in.close();
  std::string error;
  std::vector<std::string> warnings;
  if (FromJson(text.str(), settings_, error, warnings)) {
    for (const std::string& w : warnings) log::Warning("settings: " + path_.string() + ": " + w);
    return;
  }
  std::string moveError;
  const std::optional<std::string> aside = files::MoveAside(path_.string(), ".broken", &moveError);
  log::Error("settings: " + path_.string() + " is broken (" + error + "); " +
             (aside ? "kept as " + *aside : "it could not be moved aside (" + moveError + ")") + ", using the defaults");
  if (!aside) return;  // never write over a file that could not be kept
  std::string writeError;
  if (!files::ReplaceFile(path_.string(), ToJson(settings_), &writeError)) log::Error("settings: " + writeError);
}

bool Store::Set(const Settings& settings) {
  Settings next = settings;
  next.musicVolume = std::clamp(next.musicVolume, 0.0f, 1.0f);
  next.effectsVolume = std::clamp(next.effectsVolume, 0.0f, 1.0f);
  if (next == settings_) return true;
  settings_ = std::move(next);
  bool written = true;
  if (!path_.empty()) {
    std::string error;
    written = files::ReplaceFile(path_.string(), ToJson(settings_), &error);
    if (!written) log::Error("settings: " + error + "; the change lasts this run only");
  }
  for (const auto& listener : listeners_) listener(settings_);
  return written;
}

bool Store::SetMusicVolume(float volume) {
  Settings s = settings_;
  s.musicVolume = volume;
  return Set(s);
}

bool Store::SetEffectsVolume(float volume) {
  Settings s = settings_;
  s.effectsVolume = volume;
  return Set(s);
}

bool Store::SetFullscreen(bool fullscreen) {
  Settings s = settings_;
  s.fullscreen = fullscreen;
  return Set(s);
}

bool Store::SetKeys(const std::string& action, std::vector<std::string> names) {
  Settings s = settings_;
  s.keys[action] = std::move(names);
  return Set(s);
}

bool Store::SetGamepad(const std::string& action, std::vector<std::string> names) {
  Settings s = settings_;
  s.gamepad[action] = std::move(names);
  return Set(s);
}

}  // namespace sf::settings

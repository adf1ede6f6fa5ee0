#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace sf::settings {
namespace {

// Far beyond any real settings file; a larger one is treated as broken, not read.
constexpr std::size_t kMaxFileBytes = 1u << 20;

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
  writable_ = true;
  if (path_.empty()) {
    log::Warning("settings: no config folder (neither XDG_CONFIG_HOME nor HOME is set); settings last this run only");
    return;
  }
  // Regular files only, and no bigger than a settings file can be: a pipe or a link to
  // a device in its place would hang or fill memory at start.
  const files::FileRead read = files::ReadWholeFile(path_.string(), kMaxFileBytes);
  if (read.status == files::FileRead::Status::Missing) return;
  std::string error;
  std::vector<std::string> warnings;
  if (read.status == files::FileRead::Status::Unreadable) {
    std::error_code ec;
    if (std::filesystem::is_directory(path_, ec)) {
      // A folder may hold someone's files: it is left where it is, and changes last this run.
      log::Error("settings: cannot read " + path_.string() + " (" + read.error + "); using the defaults for this run");
      return;
    }
    error = "cannot be read: " + read.error;
  } else if (Settings fromFile; FromJson(read.content, fromFile, error, warnings)) {
    error = check_ ? check_(fromFile) : std::string();
    if (error.empty()) {
      settings_ = std::move(fromFile);
      for (const std::string& w : warnings) log::Warning("settings: " + path_.string() + ": " + w);
      return;
    }
  }
  std::string moveError;
  const std::optional<std::string> aside = files::MoveAside(path_.string(), ".broken", &moveError);
  log::Error("settings: " + path_.string() + " is broken (" + error + "); " +
             (aside ? "kept as " + *aside : "it could not be moved aside (" + moveError + ")") + ", using the defaults");
  if (!aside) {
    // Never write over a file that could not be kept: changes last this run only.
    writable_ = false;
    return;
  }
  std::string writeError;
  if (!files::ReplaceFile(path_.string(), ToJson(settings_), &writeError)) log::Error("settings: " + writeError);
}

bool Store::Set(const Settings& settings) {
  Settings next = settings;
  // A volume that is not a number (a broken slider) leaves the one in force.
  if (!std::isfinite(next.musicVolume)) next.musicVolume = settings_.musicVolume;
  if (!std::isfinite(next.effectsVolume)) next.effectsVolume = settings_.effectsVolume;
  next.musicVolume = std::clamp(next.musicVolume, 0.0f, 1.0f);
  next.effectsVolume = std::clamp(next.effectsVolume, 0.0f, 1.0f);
  // Setting the same again still writes when the last write failed.
  if (next == settings_ && !unsaved_) return true;
  settings_ = std::move(next);
  bool written = true;
  if (!writable_) {
    written = false;
    log::Error("settings: " + path_.string() + " could not be kept aside, so it is not written over; the change lasts this run only");
  } else if (!path_.empty()) {
    std::string error;
    written = files::ReplaceFile(path_.string(), ToJson(settings_), &error);
    if (!written) log::Error("settings: " + error + "; the change lasts this run only");
  }
  unsaved_ = !written;
  // A copy: a listener may stop listening (or add one) while being told.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    const bool live = std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
    if (live) listener(settings_);
  }
  return written;
}

int Store::OnChanged(std::function<void(const Settings&)> listener) {
  listeners_.emplace_back(++lastListener_, std::move(listener));
  return lastListener_;
}

void Store::StopListening(int listener) {
  std::erase_if(listeners_, [listener](const auto& l) { return l.first == listener; });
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

namespace {
Store* provided = nullptr;
}  // namespace

Store& Get() {
  if (provided) return *provided;
  static Store memory{std::filesystem::path()};
  return memory;
}

void Provide(Store* store) { provided = store; }

}  // namespace sf::settings

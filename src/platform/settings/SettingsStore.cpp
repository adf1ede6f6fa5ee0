#include "platform/settings/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace sf::settings {
namespace {

std::string Reason() { return std::strerror(errno); }

bool WriteAll(int fd, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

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

bool WriteAtomically(const std::filesystem::path& path, const std::string& contents, std::string& error) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = path.string() + ": cannot make the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path.string() + ": cannot write " + temp.string() + ": " + Reason();
    return false;
  }
  if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
    error = path.string() + ": cannot write " + temp.string() + ": " + Reason();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = path.string() + ": cannot replace the file: " + Reason();
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is only durable once the folder's entry is on disk too.
  if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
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
  const std::filesystem::path aside = path_.string() + ".broken";
  std::filesystem::rename(path_, aside, ec);
  log::Error("settings: " + path_.string() + " is broken (" + error + "); " +
             (ec ? "it could not be moved aside (" + ec.message() + ")" : "kept as " + aside.string()) +
             ", using the defaults");
  if (ec) return;  // never write over a file that could not be kept
  std::string writeError;
  if (!WriteAtomically(path_, ToJson(settings_), writeError)) log::Error("settings: " + writeError);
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
    written = WriteAtomically(path_, ToJson(settings_), error);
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

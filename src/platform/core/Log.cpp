#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace sf::log {
namespace {

struct State {
  std::ofstream file;
  bool quiet = false;
  bool infoOnStderr = true;
  std::vector<std::string> history;
  std::function<void(Level, std::string_view)> listener;
};

State& GetState() {
  static State state;
  return state;
}

const char* Prefix(Level level) {
  switch (level) {
    case Level::Info: return "";
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Write(Level level, std::string_view text) {
  State& s = GetState();
  // Bounded so that a long headless run cannot grow without limit.
  if (s.history.size() >= 100000) s.history.erase(s.history.begin(), s.history.begin() + 50000);
  s.history.emplace_back(text);
  if (!s.quiet && (level != Level::Info || s.infoOnStderr)) {
    std::cerr << Prefix(level) << text << '\n';
  }
  if (s.file.is_open()) {
    s.file << Prefix(level) << text << '\n';
    s.file.flush();
  }
  if (s.listener) s.listener(level, text);
}

void SetListener(std::function<void(Level, std::string_view)> listener) { GetState().listener = std::move(listener); }

bool OpenFile(const std::string& path, std::uintmax_t keepBytes) {
  State& s = GetState();
  if (s.file.is_open()) s.file.close();
  // The log is appended to run after run; once it passes keepBytes the old lines move
  // to "<path>.1" (replacing the one before), so the player's data folder stays small.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > keepBytes) {
    const std::string old = path + ".1";
    if (std::rename(path.c_str(), old.c_str()) != 0) std::cerr << "warning: cannot move the old log aside to '" << old << "'\n";
  }
  // Like every file the game writes, readable by its owner only.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void CloseFile() { GetState().file.close(); }

void SetQuiet(bool quiet) { GetState().quiet = quiet; }

void SetInfoOnStderr(bool shown) { GetState().infoOnStderr = shown; }

const std::vector<std::string>& History() { return GetState().history; }

void ClearHistory() { GetState().history.clear(); }

}  // namespace sf::log

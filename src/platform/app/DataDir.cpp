/*
 * Settles which folder a run keeps its data in and sees that it exists. ResolveDataDir collects
 * the candidates, ChooseDataDir ranks them, and EnsureDirectory has the last word on the winner.
 */
#include "platform/app/DataDir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sf::app {

std::string ChooseDataDir(const std::string& flag, const std::string& environment, const std::string& prefPath) {
  if (!flag.empty()) return flag;
  if (!environment.empty()) return environment;
  return prefPath;
}

bool EnsureDirectory(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    error = "no data folder was given";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  if (fs::exists(path, ec)) {
    error = "the data folder '" + path + "' is not a folder";
    return false;
  }
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    error = "cannot create the data folder '" + path + "': " + (ec ? ec.message() : std::string("unknown error"));
    return false;
  }
  return true;
}

bool ResolveDataDir(const std::string& flag, std::string& dataDir, std::string& error) {
  const char* env = std::getenv(kDataDirVariable);
  std::string pref;
  // A variable set to nothing counts as unset. SDL is asked only when both are missing, since
  // asking would leave a folder behind that this run does not use.
  if (flag.empty() && (!env || !*env)) {
    // SDL makes this folder itself; it needs no SDL_Init.
    if (char* path = SDL_GetPrefPath("snackfall", "snackfall")) {
      pref = path;
      SDL_free(path);
    } else {
      error = std::string("cannot find the user's data folder (") + SDL_GetError() +
              "); give one with --data-dir DIR or " + kDataDirVariable;
      return false;
    }
  }
  // A null `env` must become "" here, because a std::string cannot be built from a null pointer.
  // The loop below then turns "saves//" into "saves" but keeps a lone "/".
  dataDir = ChooseDataDir(flag, env ? env : "", pref);
  while (dataDir.size() > 1 && (dataDir.back() == '/' || dataDir.back() == '\\')) dataDir.pop_back();
  return EnsureDirectory(dataDir, error);
}

}  // namespace sf::app

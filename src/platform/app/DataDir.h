#pragma once

#include <string>

namespace sf::app {

/// The environment variable that overrides the data folder (below --data-dir).
inline constexpr const char* kDataDirVariable = "SNACKFALL_DATA_DIR";

/// Which data folder wins: the --data-dir flag, else the environment value, else the
/// user's data folder (`prefPath`). Empty strings count as not given.
std::string ChooseDataDir(const std::string& flag, const std::string& environment, const std::string& prefPath);

/// Makes the folder (and its parents) when missing. False with `error` naming the
/// folder and the reason when it cannot be made or is not a folder.
bool EnsureDirectory(const std::string& path, std::string& error);

/// The data folder of this run, made if missing: ChooseDataDir from the flag, the
/// SNACKFALL_DATA_DIR variable and SDL's per-user folder (asked only when neither is
/// given). False with `error` when no folder can be had.
bool ResolveDataDir(const std::string& flag, std::string& dataDir, std::string& error);

}  // namespace sf::app

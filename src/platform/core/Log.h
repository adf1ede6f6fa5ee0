#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf::log {

enum class Level { Info, Warning, Error };

/// Writes one line to stderr and to the log file (if one is open).
/// Every line is also kept in memory so that scenarios can check what was logged.
void Write(Level level, std::string_view text);

inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

/// Opens (appends to) a log file; lines written before stay only on stderr. A file
/// already larger than `keepBytes` is first moved to "<path>.1", replacing the one
/// there, so two logs at most are kept. Returns false when the file cannot be opened;
/// logging to stderr goes on.
bool OpenFile(const std::string& path, std::uintmax_t keepBytes = 1024 * 1024);
void CloseFile();

/// Silences stderr output (tests and benchmarks); the memory and file copies go on.
void SetQuiet(bool quiet);
/// Whether info lines reach stderr (on by default). A window run turns them off
/// unless asked to be verbose: the player's terminal then shows only warnings and
/// errors, while the log file and the memory copy keep every line.
void SetInfoOnStderr(bool shown);

/// Lines logged since start or since the last ClearHistory(), without level prefixes.
const std::vector<std::string>& History();
void ClearHistory();

/// Also hands every line, with its level, to `listener` (runs that watch the log for
/// errors); an empty one stops. One listener at a time.
void SetListener(std::function<void(Level, std::string_view)> listener);

}  // namespace sf::log

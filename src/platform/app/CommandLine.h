#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf::app {

/// What the command line asks the program to do.
enum class Mode { Window, Headless, Scenario, Replay, ListScenes, Version, Help };

/// The parsed command line. Flags not given keep these defaults.
struct Options {
  Mode mode = Mode::Window;
  std::string scene;                   ///< --scene: the scene to start in ("" = first of the build order).
  std::optional<double> seconds;       ///< --seconds: headless run length; 0 = until the game quits.
  std::optional<std::uint64_t> seed;   ///< --seed: the random generator's seed.
  std::string dataDir;                 ///< --data-dir: progress and log folder ("" = environment or default).
  std::string scenarioFile;            ///< --scenario: the script to run.
  bool autopilot = false;              ///< --autopilot: the game's own player plays the scene.
  std::string autopilotStyle;          ///< --autopilot STYLE: how it plays ("" = its default).
  bool verbose = false;                ///< --verbose: a window run prints its info lines too.
  std::string recordFile;              ///< --record: where a window or headless run is recorded.
  std::string replayFile;              ///< --replay: the recording to play back headless.
  std::uint64_t hashEvery = 600;       ///< --hash-every: a replay prints the state hash every N frames.
  bool monkey = false;                 ///< --monkey: random input drives a headless run.
  /// Flags of window mode (see WindowFlags), as given: (flag, value or "").
  std::vector<std::pair<std::string, std::string>> windowFlags;
};

/// The flags window mode adds to the command line (its size, fullscreen, ...). They
/// are accepted only without --headless, --scenario and --list-scenes.
struct WindowFlags {
  std::function<bool(std::string_view flag)> known;       ///< Whether a flag is one of them.
  std::function<bool(std::string_view flag)> takesValue;  ///< Whether it takes a value.
  std::string usage;                                      ///< Their lines for the usage text.
};

/// The headless run length when --seconds is not given.
constexpr double kDefaultHeadlessSeconds = 10.0;

/// Parses the arguments after the program name. Returns false with `error` naming the
/// flag and what was wrong: an unknown flag, a missing or bad value (not a number, a
/// negative number), a flag given twice, or flags that do not go together. Whether a
/// --scene name exists is checked later, once the scenes are registered.
/// `window` (may be null) adds window mode's flags.
bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error,
                      const WindowFlags* window = nullptr);

/// The usage text printed by --help and after a command-line error; `window` (may be
/// null) adds the window flags' lines.
std::string Usage(const WindowFlags* window = nullptr);

}  // namespace sf::app

/*
 * Turns the argument list into Options, or into one error message about the first problem met. A
 * loop first reads the arguments one by one, splitting names from values and refusing unknown,
 * repeated or malformed flags. The checks after it then weigh the flags against each other and
 * pick the mode, and their order decides which message wins. The set of names seen links the two
 * stages, since a default value in Options cannot show whether a flag was given.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

namespace sf::app {

namespace {

// from_chars stops at the first character it cannot use, so comparing ptr with the end refuses
// "5s". It does accept "inf" and "nan", which isfinite turns away. Negative numbers pass here and
// get their own message from the caller.
bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reads plain decimal digits over the full 64-bit range. 18446744073709551616, one past the
// largest value, is reported as out of range by from_chars and refused. The frame count of
// --hash-every goes through here too.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && text.front() != '-' && ec == std::errc() && ptr == end;
}

// Lists the flags whose value is compulsory; the parser also uses it to recognise them, so a name
// missing here is refused as unknown. --autopilot is left out because its value is optional and
// handled separately.
bool TakesValue(std::string_view flag) {
  return flag == "--scene" || flag == "--seconds" || flag == "--seed" || flag == "--data-dir" ||
         flag == "--scenario" || flag == "--record" || flag == "--replay" || flag == "--hash-every";
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error,
                      const WindowFlags* window) {
  // Nothing from an earlier call survives. After a false return, options may hold the flags read
  // before the error, so only the error is meaningful.
  options = Options{};
  std::set<std::string> seen;
  bool headless = false;
  bool scenario = false;
  bool listScenes = false;
  bool version = false;
  bool help = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> value;
    // Both "--seed 5" and "--seed=5" are accepted.
    if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". "--seed=" gives an
      // empty value, which differs from none: it is refused below and does not take the next
      // argument.
      value = flag.substr(eq + 1);
      flag.resize(eq);
    }
    const bool known = TakesValue(flag) || flag == "--headless" || flag == "--autopilot" || flag == "--verbose" || flag == "--monkey" || flag == "--list-scenes" ||
                       flag == "--version" || flag == "--help" || flag == "-h";
    // The built-in names come first, so window mode cannot redefine one of them. With no window
    // description, or one without a known function, no extra flags are accepted.
    const bool windowFlag = !known && window && window->known && window->known(flag);
    if (!known && !windowFlag) {
      error = flag.rfind("-", 0) == 0 ? "unknown flag '" + flag + "'" : "unexpected argument '" + flag + "'";
      return false;
    }
    // The name is stored after the split, so "--seed 5 --seed=6" counts as a repeat. "-h" and
    // "--help" are separate names and may appear together.
    if (!seen.insert(flag).second) {
      error = "'" + flag + "' is given twice";
      return false;
    }
    const bool takesValue = windowFlag ? (window->takesValue && window->takesValue(flag)) : TakesValue(flag);
    // The autopilot's way of playing is optional: "--autopilot", "--autopilot novice" or
    // "--autopilot=novice" (the command line has no other bare words to mistake it for).
    if (flag == "--autopilot") {
      // The next argument is taken as the style only if it does not start with a dash:
      // "--autopilot novice" uses up both words, while "--autopilot --seed 5" leaves the style
      // empty and --seed for the next turn.
      if (!value && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1].front() != '-') value = args[++i];
      if (value && value->empty()) {
        error = "'--autopilot' needs a way of playing that is not empty (or none at all)";
        return false;
      }
      options.autopilot = true;
      options.autopilotStyle = value.value_or("");
      continue;
    }
    if (takesValue) {
      if (!value) {
        if (i + 1 >= args.size()) {
          error = "'" + flag + "' needs a value";
          return false;
        }
        // The next argument is taken even when it starts with a dash, which lets "--seconds -5"
        // reach the range check below and get the message about negative numbers.
        value = args[++i];
      }
      if (value->empty()) {
        error = "'" + flag + "' needs a value that is not empty";
        return false;
      }
    } else if (value) {
      error = "'" + flag + "' takes no value";
      return false;
    }

    // From here on, a flag listed in TakesValue is sure to have a value that is not empty, which
    // is what the dereferences below rely on. Window flags are kept in the order given, for window
    // mode to interpret.
    if (windowFlag) options.windowFlags.emplace_back(flag, value.value_or(""));
    else if (flag == "--headless") headless = true;
    else if (flag == "--verbose") options.verbose = true;
    else if (flag == "--monkey") options.monkey = true;
    else if (flag == "--record") options.recordFile = *value;
    else if (flag == "--replay") options.replayFile = *value;
    else if (flag == "--hash-every") {
      if (!ParseSeed(*value, options.hashEvery)) {
        error = "'--hash-every' needs a whole number of frames (0: only at the end), not '" + *value + "'";
        return false;
      }
    }
    else if (flag == "--list-scenes") listScenes = true;
    else if (flag == "--version") version = true;
    else if (flag == "--help" || flag == "-h") help = true;
    else if (flag == "--scene") options.scene = *value;
    else if (flag == "--data-dir") options.dataDir = *value;
    else if (flag == "--scenario") {
      scenario = true;
      options.scenarioFile = *value;
    } else if (flag == "--seconds") {
      double seconds = 0.0;
      if (!ParseSeconds(*value, seconds)) {
        error = "'--seconds' needs a number of seconds, not '" + *value + "'";
        return false;
      }
      if (seconds < 0.0) {
        error = "'--seconds' cannot be negative (" + *value + ")";
        return false;
      }
      // A stored 0 is not the same as no value: 0 runs until the game quits, while an absent value
      // falls back to the default length.
      options.seconds = seconds;
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      if (!ParseSeed(*value, seed)) {
        error = "'--seed' needs a whole number from 0 to 18446744073709551615, not '" + *value + "'";
        return false;
      }
      options.seed = seed;
    }
  }

  // Help comes before the checks on combinations, so "--help --headless --scenario x" still prints
  // the usage. Errors found in the loop come earlier still: an unknown flag next to --help fails.
  if (help) {
    options.mode = Mode::Help;
    return true;
  }
  if (version) {
    options.mode = Mode::Version;
    return true;
  }
  if (headless && scenario) {
    error = "'--headless' and '--scenario' do not go together (a scenario always runs headless)";
    return false;
  }
  if (scenario && !options.scene.empty()) {
    error = "'--scene' does not go with '--scenario' (the script loads its scenes)";
    return false;
  }
  if (options.autopilot && (scenario || listScenes)) {
    error = std::string("'--autopilot' does not go with ") + (scenario ? "'--scenario' (a script says 'autopilot on')" : "'--list-scenes'");
    return false;
  }
  // This tests whether the flag was given, not its value, so "--seconds 0" without --headless is
  // refused too.
  if (options.seconds && !headless) {
    error = "'--seconds' goes only with '--headless'";
    return false;
  }
  if (!options.windowFlags.empty() && (headless || scenario || listScenes)) {
    error = "'" + options.windowFlags.front().first + "' goes only with a window (not with " +
            (headless ? "--headless" : scenario ? "--scenario" : "--list-scenes") + ")";
    return false;
  }
  // The loop refuses empty values, so a file name here is enough to tell that --replay was given.
  const bool replay = !options.replayFile.empty();
  if (replay) {
    // Everything a replay starts from is in the recording.
    for (const char* other : {"--headless", "--scenario", "--scene", "--seed", "--seconds", "--autopilot", "--record",
                              "--monkey", "--list-scenes"}) {
      // Asking the set catches a flag even when its value equals the default. --data-dir,
      // --verbose and --hash-every are not in the list and may go with a replay.
      if (seen.count(other)) {
        error = std::string("'--replay' does not go with '") + other + "' (the recording says how the run started)";
        return false;
      }
    }
    if (!options.windowFlags.empty()) {
      error = "'" + options.windowFlags.front().first + "' does not go with '--replay' (a replay runs headless)";
      return false;
    }
    options.mode = Mode::Replay;
    return true;
  }
  // Replays have already returned, so the flag has nothing to act on here. The number itself could
  // not tell, since "--hash-every 600" equals the default.
  if (seen.count("--hash-every")) {
    error = "'--hash-every' goes only with '--replay'";
    return false;
  }
  if (!options.recordFile.empty() && (scenario || listScenes)) {
    error = std::string("'--record' does not go with ") + (scenario ? "'--scenario'" : "'--list-scenes'");
    return false;
  }
  if (options.monkey && !headless) {
    error = "'--monkey' goes only with '--headless'";
    return false;
  }
  if (options.monkey && options.autopilot) {
    error = "'--monkey' and '--autopilot' do not go together (one player at a time)";
    return false;
  }
  // Help, version and replay have returned by now. Listing scenes wins over --headless or
  // --scenario when they are combined, and a window is what remains when none of the three is
  // given.
  if (listScenes) options.mode = Mode::ListScenes;
  else if (scenario) options.mode = Mode::Scenario;
  else if (headless) options.mode = Mode::Headless;
  else options.mode = Mode::Window;
  return true;
}

// The defaults quoted in the text, 10 seconds and 600 frames, are typed by hand. They must be
// changed together with kDefaultHeadlessSeconds and Options::hashEvery.
std::string Usage(const WindowFlags* window) {
  std::string text =
         "usage:\n"
         "  snackfall [--scene NAME] [--seed N] [--data-dir DIR] [--autopilot [STYLE]]\n"
         "      play in a window\n"
         "  snackfall --headless [--scene NAME] [--seconds S] [--seed N] [--data-dir DIR] [--autopilot [STYLE]]\n"
         "      run the game with no window and no sound, frames of 1/60 s as fast as\n"
         "      possible, for S seconds of game frames (default 10; 0 = until the game quits)\n"
         "  snackfall --scenario FILE [--seed N] [--data-dir DIR]\n"
         "      run a scripted headless test (see docs/scenarios.md); exit 0 when every\n"
         "      expectation held, 1 when one failed, 2 for a malformed script or scene\n"
         "  snackfall --headless --monkey [--seconds S] [--seed N] [--scene NAME] [--record FILE]\n"
         "      random taps, keys, sticks and gamepad input across the scenes; reports errors\n"
         "      logged, object counts and memory over time and the state hash at the end\n"
         "  snackfall --replay FILE [--hash-every N] [--data-dir DIR]\n"
         "      play a recording headless, print the state hash every N frames (default 600)\n"
         "      and the first frame and part of the state where it differs from the recording\n"
         "  snackfall --list-scenes | --version | --help\n"
         "\n"
         "  --data-dir DIR   where progress and the log are kept (else $SNACKFALL_DATA_DIR,\n"
         "                   else the user's data folder); created when missing\n"
         "  --seed N         seed of the random generator (0 to 2^64-1)\n"
         "  --record FILE    write the seed, the settings, the progress and every input event\n"
         "                   with its frame, and the state hash after each frame, to FILE\n"
         "  --autopilot      the game's own autopilot plays the scene and prints how it went;\n"
         "                   the run (headless or in a window) ends when the level does;\n"
         "                   STYLE picks how it plays where it has several (the arcade's:\n"
         "                   good, the default, or novice: slow to react, a loose aim)\n"
         "  --verbose        a window run prints its info lines too (the seed, the services,\n"
         "                   achievements); they always go to the log file\n"
         "A bad flag or value exits with status 2.\n";
  // Window flags get their heading only when there are lines to put under it.
  if (window && !window->usage.empty()) text += "\nwindow flags:\n" + window->usage;
  return text;
}

}  // namespace sf::app

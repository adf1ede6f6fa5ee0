#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/app/ScenarioScript.h"

namespace sf {
class World;
}

namespace sf::app {

class Engine;

/// Exit codes of a scripted run.
inline constexpr int kScenarioPassed = 0;     ///< Every expectation held.
inline constexpr int kScenarioFailed = 1;     ///< An expectation failed or an action could not be done.
inline constexpr int kScenarioMalformed = 2;  ///< A malformed line, an unknown name or a broken scene.

/// The words of one command after its name ("wait 2" gives {"2"}).
class ScenarioArgs {
 public:
  explicit ScenarioArgs(std::vector<ScenarioWord> words) : words_(std::move(words)) {}
  std::size_t Size() const { return words_.size(); }
  const ScenarioWord& Word(std::size_t i) const { return words_.at(i); }
  const std::string& Text(std::size_t i) const { return words_.at(i).text; }
  bool Quoted(std::size_t i) const { return words_.at(i).quoted; }

 private:
  std::vector<ScenarioWord> words_;
};

/// A whole line as a module's checks read it: the command's name words ("expect sound"
/// gives two), then the words after them.
std::vector<std::string> LineWords(std::string_view name, const ScenarioArgs& args);

/// How one command went. The runner prefixes every message with "FILE:LINE: ".
struct CommandResult {
  enum class Outcome { Ok, Failed, Aborted, Malformed };
  Outcome outcome = Outcome::Ok;
  std::string message;

  static CommandResult Ok() { return {}; }
  /// An expectation did not hold ("expected ..., got ..."): reported, the script goes on.
  static CommandResult Failed(std::string m) { return {Outcome::Failed, std::move(m)}; }
  /// An action could not be done (no such object): reported, the script stops, exit 1.
  static CommandResult Aborted(std::string m) { return {Outcome::Aborted, std::move(m)}; }
  /// The line is wrong in a way only running could show: reported, the script stops, exit 2.
  static CommandResult Malformed(std::string m) { return {Outcome::Malformed, std::move(m)}; }
};

/// What a command works on: the engine of the run and its frame loop.
class ScenarioContext {
 public:
  explicit ScenarioContext(Engine& engine) : engine_(engine) {}
  Engine& GetEngine() { return engine_; }
  /// The current world (a new one after kill and quit: do not keep it across commands).
  World& GetWorld();
  /// Runs frames of 1/60 s. When the game asks to quit, the run goes on as after the
  /// `quit` command (orderly end, restart). False with `error` if the restart failed.
  bool RunFrames(int frames, std::string& error);
  /// How many times the game asked to quit during RunFrames since the last call; resets.
  int TakeGameQuits() { return std::exchange(gameQuits_, 0); }

 private:
  Engine& engine_;
  int gameQuits_ = 0;
};

/// One scenario command.
struct ScenarioCommand {
  /// How the command is written, e.g. "wait SECONDS"; shown when a line is malformed.
  std::string usage;
  /// Checks a line before the script starts: word count, numbers, names that are known
  /// from the start (scenes, templates, component types, fields, flags). Returns the
  /// problem or empty. May be empty (then only `run` checks).
  std::function<std::string(ScenarioContext&, const ScenarioArgs&)> check;
  /// Does the command, between two frames.
  std::function<CommandResult(ScenarioContext&, const ScenarioArgs&)> run;
};

/// Runs scenario scripts (format: docs/scenarios.md) against an Engine whose first
/// scene is loaded. The script is read and every line checked first; a malformed line
/// stops the run before any frame (exit 2, every bad line reported). Then the lines run
/// in order: a failed expectation is reported and the script goes on, so that one run
/// shows every failure (exit 1); a failed action stops it (exit 1).
class ScenarioRunner {
 public:
  /// Adds or replaces a command, process-wide. `name` is the command's first word or
  /// words ("press", "expect text", "ads"); a line runs the command whose name matches
  /// the most of its first words (up to three). Other modules add theirs at start-up.
  static void AddCommand(std::string name, ScenarioCommand command);
  /// The short form: a command checked only when it runs.
  static void AddCommand(std::string name, std::string usage,
                         std::function<CommandResult(ScenarioContext&, const ScenarioArgs&)> run);
  /// Every command name, sorted.
  static std::vector<std::string> CommandNames();

  explicit ScenarioRunner(Engine& engine) : context_(engine) {}

  /// Runs `script`, named `fileName` in messages; each problem is one line on `report`.
  /// Returns kScenarioPassed, kScenarioFailed or kScenarioMalformed.
  int Run(std::string_view script, const std::string& fileName, std::ostream& report);
  /// Reads the file and runs it; an unreadable file is kScenarioMalformed.
  int RunFile(const std::string& path, std::ostream& report);

 private:
  ScenarioContext context_;
};

}  // namespace sf::app

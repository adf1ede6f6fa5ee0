#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/scenario/Commands.h"

namespace sf {
class World;
}

namespace sf::app {

class Engine;

/// Exit codes of a scripted run.
inline constexpr int kScenarioPassed = 0;     ///< Every expectation held.
inline constexpr int kScenarioFailed = 1;     ///< An expectation failed or an action could not be done.
inline constexpr int kScenarioMalformed = 2;  ///< A malformed line, an unknown name or a broken scene.

// The scenario layer's types under the names the app has always used.
using ScenarioArgs = scenario::Args;
using CommandResult = scenario::Result;
using ScenarioContext = scenario::Context;
using ScenarioCommand = scenario::Command;
using scenario::LineWords;
using scenario::ScenarioLine;
using scenario::ScenarioProblem;
using scenario::ScenarioWord;

/// The context of a run over an engine: its world and its frame loop.
class EngineContext final : public scenario::Context {
 public:
  explicit EngineContext(Engine& engine) : engine_(engine) {}
  Engine& GetEngine() { return engine_; }
  World& GetWorld() override;
  bool RunFrames(int frames, std::string& error) override;

 private:
  Engine& engine_;
};

/// The engine behind a context the runner made (the engine's own commands).
Engine& EngineOf(ScenarioContext& context);

/// Runs scenario scripts (format: docs/scenarios.md) against an Engine whose first
/// scene is loaded. The script is read and every line checked first; a malformed line
/// stops the run before any frame (exit 2, every bad line reported). Then the lines run
/// in order: a failed expectation is reported and the script goes on, so that one run
/// shows every failure (exit 1); a failed action stops it (exit 1).
class ScenarioRunner {
 public:
  /// Adds or replaces a command, process-wide (scenario::AddCommand, after the app's
  /// own). `name` is the command's first word or words ("press", "expect text", "ads");
  /// a line runs the command whose name matches the most of its first words (up to
  /// three). Other modules add theirs at start-up.
  static void AddCommand(std::string name, ScenarioCommand command);
  /// The short form: a command checked only when it runs.
  static void AddCommand(std::string name, std::string usage,
                         std::function<CommandResult(ScenarioContext&, const ScenarioArgs&)> run);
  /// Every command name, sorted.
  static std::vector<std::string> CommandNames();
  /// Puts the runner's own commands in the table (idempotent; every other call here
  /// does it first). Call before other modules add theirs, so that they may replace one.
  static void AddOwnCommands();

  explicit ScenarioRunner(Engine& engine) : context_(engine) {}

  /// Runs `script`, named `fileName` in messages; each problem is one line on `report`.
  /// Returns kScenarioPassed, kScenarioFailed or kScenarioMalformed.
  int Run(std::string_view script, const std::string& fileName, std::ostream& report);
  /// Reads the file and runs it; an unreadable file is kScenarioMalformed.
  int RunFile(const std::string& path, std::ostream& report);

 private:
  EngineContext context_;
};

}  // namespace sf::app

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/scenario/Script.h"

namespace sf {
class World;
}

/// The scenario commands of every module, in one table: how a line is looked up, what a
/// command is given and answers, and the checks that run before the first frame.
/// Modules add their commands at start-up (scenario mode); the app's runner reads,
/// checks and runs the script (docs/scenarios.md).
namespace sf::scenario {

/// The words of one command after its name ("wait 2" gives {"2"}).
class Args {
 public:
  explicit Args(std::vector<ScenarioWord> words) : words_(std::move(words)) {}
  std::size_t Size() const { return words_.size(); }
  const ScenarioWord& Word(std::size_t i) const { return words_.at(i); }
  const std::string& Text(std::size_t i) const { return words_.at(i).text; }
  bool Quoted(std::size_t i) const { return words_.at(i).quoted; }

 private:
  std::vector<ScenarioWord> words_;
};

/// How one command went. The runner prefixes every message with "FILE:LINE: ".
struct Result {
  enum class Kind { Ok, Failed, Aborted, Malformed };
  Kind kind = Kind::Ok;
  std::string message;  ///< Why, when not Ok.
  bool ok() const { return kind == Kind::Ok; }

  static Result Ok() { return {}; }
  /// An expectation did not hold ("expected ..., got ..."): reported, the script goes on.
  static Result Failed(std::string m) { return {Kind::Failed, std::move(m)}; }
  /// An action could not be done (no such object): reported, the script stops, exit 1.
  static Result Aborted(std::string m) { return {Kind::Aborted, std::move(m)}; }
  /// The line is wrong in a way only running could show: reported, the script stops, exit 2.
  static Result Malformed(std::string m) { return {Kind::Malformed, std::move(m)}; }
};

/// What a command works on: the world of the run and its frame loop (the app's runner
/// provides one over its engine).
class Context {
 public:
  virtual ~Context() = default;
  /// The current world (a new one after kill and quit: do not keep it across commands).
  virtual World& GetWorld() = 0;
  /// Runs frames of 1/60 s. When the game asks to quit, the run goes on as after the
  /// `quit` command (orderly end, restart). False with `error` if the restart failed.
  virtual bool RunFrames(int frames, std::string& error) = 0;
  /// How many times the game asked to quit during RunFrames since the last call; resets.
  int TakeGameQuits() { return std::exchange(gameQuits_, 0); }

 protected:
  int gameQuits_ = 0;
};

/// One scenario command.
struct Command {
  /// How the command is written, e.g. "wait SECONDS"; shown when a line is malformed.
  std::string usage;
  /// Checks a line before the script starts: word count, numbers, comparisons, PATH
  /// and TARGET forms, names that are known from the start (scenes, templates,
  /// component types, fields, flags). Returns the problem or empty. May be empty (then
  /// only `run` checks).
  std::function<std::string(Context&, const Args&)> check;
  /// Does the command, between two frames.
  std::function<Result(Context&, const Args&)> run;
};

/// Adds or replaces a command, process-wide. `name` is the command's first word or
/// words ("press", "expect text", "ads"); a line runs the command whose name matches the
/// most of its first words (up to three).
void AddCommand(std::string name, Command command);
/// The command named by the most leading unquoted words of `words` (up to three), with
/// how many words its name took; null when none.
const Command* FindCommand(const std::vector<ScenarioWord>& words, std::size_t& nameWords);
/// Every command name, sorted.
std::vector<std::string> CommandNames();

/// A whole line as a module's checks read it: the command's name words ("expect sound"
/// gives two), then the words after them.
std::vector<std::string> LineWords(std::string_view name, const Args& args);

/// One command of a module's table: its name (its first words) and how it is written.
struct CommandInfo {
  std::string name;
  std::string usage;
};
/// Adds each command of a module's table, for modules that read a line as its words:
/// the whole line (LineWords) goes to `check` before the run (empty when well-formed)
/// and to `run` when it runs. A check's "NAME: " in front of its problem is dropped
/// before the run, where the runner names the line and adds the usage itself.
void AddLineCommands(const std::vector<CommandInfo>& table,
                     std::function<std::string(const std::vector<std::string>&)> check,
                     std::function<Result(World&, const std::vector<std::string>&)> run);

// ---- The checks every module uses (each answers the problem, or empty) ------------

/// "wrong number of words" unless there are between `min` and `max` words.
std::string CheckCount(std::size_t words, std::size_t min, std::size_t max);
std::string CheckCount(const Args& args, std::size_t min, std::size_t max);
/// A scenario value (ParseValue).
std::string CheckValue(const ScenarioWord& word);
std::string CheckValue(const Args& args, std::size_t i);
/// One of == != < <= > >=.
std::string CheckComparison(std::string_view word);
std::string CheckComparison(const Args& args, std::size_t i);
/// A finite decimal number (ParseFloat).
std::string CheckNumber(std::string_view word);
/// A whole number (ParseInt).
std::string CheckWholeNumber(std::string_view word);
/// true or false.
std::string CheckBool(std::string_view word);

/// "expected WHAT OP VALUE, got ACTUAL" when the comparison fails, else Ok; a value of a
/// kind that cannot be compared is reported as got "X (a string)".
Result Expect(const std::string& what, const Value& actual, std::string_view op, const Value& expected);

}  // namespace sf::scenario

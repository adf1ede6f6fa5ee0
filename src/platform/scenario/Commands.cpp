/*
 * Keeps one process-wide table from command name to its handlers, and supplies the helpers those
 * handlers validate lines with. Modules register either a Command directly or a batch whose
 * functions take plain words; the batch form wraps each entry in adapters that rebuild the line
 * with LineWords. A lookup returns a pointer into the table, so it sees a later replacement of
 * that command. The check helpers answer an empty string for acceptable input, while Expect
 * compares values and answers a Result.
 */
#include "platform/scenario/Commands.h"

#include <algorithm>
#include <map>

namespace sf::scenario {

namespace {

// Built on the first call, so a command can be added from another file's static initialiser
// whatever the initialisation order.
std::map<std::string, Command, std::less<>>& Table() {
  static std::map<std::string, Command, std::less<>> table;
  return table;
}

}  // namespace

void AddCommand(std::string name, Command command) { Table()[std::move(name)] = std::move(command); }

// Tries the longest name first, so "expect text a" is looked up whole, then as "expect text", then
// as "expect". nameWords is left untouched when nothing matches; an empty line or a quoted first
// word skips the loop.
const Command* FindCommand(const std::vector<ScenarioWord>& words, std::size_t& nameWords) {
  std::size_t plain = 0;
  while (plain < words.size() && plain < 3 && !words[plain].quoted) ++plain;
  for (std::size_t n = plain; n >= 1; --n) {
    std::string name = words[0].text;
    for (std::size_t i = 1; i < n; ++i) name += " " + words[i].text;
    const auto it = Table().find(name);
    if (it != Table().end()) {
      nameWords = n;
      return &it->second;
    }
  }
  return nullptr;
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const auto& [name, command] : Table()) names.push_back(name);
  return names;
}

std::vector<std::string> LineWords(std::string_view name, const Args& args) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < name.size();) {
    // min turns npos into the end of the name: for "expect sound" the second step gives 12, cuts
    // "sound" and moves to 13, which ends the loop. Repeated spaces add no empty word.
    const std::size_t space = std::min(name.find(' ', at), name.size());
    if (space > at) words.emplace_back(name.substr(at, space - at));
    at = space + 1;
  }
  for (std::size_t i = 0; i < args.Size(); ++i) words.push_back(args.Text(i));
  return words;
}

void AddLineCommands(const std::vector<CommandInfo>& table,
                     std::function<std::string(const std::vector<std::string>&)> check,
                     std::function<Result(World&, const std::vector<std::string>&)> run) {
  for (const CommandInfo& info : table) {
    // The lambdas below hold copies of the name and functions, because they stay in the table
    // after these arguments are gone.
    Command command;
    command.usage = info.usage;
    // Before the run the runner names the line and adds the usage: a problem reads as
    // every other command's does, without the module's own "name: " in front.
    command.check = [name = info.name, check](Context&, const Args& args) {
      std::string problem = check ? check(LineWords(name, args)) : std::string();
      // Searching from position 0 matches the prefix at the very start only; the 2 covers the
      // colon and space.
      if (problem.rfind(name + ": ", 0) == 0) problem.erase(0, name.size() + 2);
      return problem;
    };
    command.run = [name = info.name, run](Context& context, const Args& args) {
      return run(context.GetWorld(), LineWords(name, args));
    };
    AddCommand(info.name, std::move(command));
  }
}

std::string CheckCount(std::size_t words, std::size_t min, std::size_t max) {
  if (words >= min && words <= max) return {};
  return "wrong number of words";
}

std::string CheckCount(const Args& args, std::size_t min, std::size_t max) { return CheckCount(args.Size(), min, max); }

std::string CheckValue(const ScenarioWord& word) {
  if (ParseValue(word)) return {};
  return "'" + word.text + "' is not a value (a number, true, false or a \"quoted string\")";
}

std::string CheckValue(const Args& args, std::size_t i) { return CheckValue(args.Word(i)); }

std::string CheckComparison(std::string_view word) {
  if (IsComparison(word)) return {};
  return "'" + std::string(word) + "' is not a comparison (== != < <= > >=)";
}

std::string CheckComparison(const Args& args, std::size_t i) {
  // A quoted "==" is text, not an operator; the string overload could no longer tell them apart.
  if (args.Quoted(i)) return "'" + args.Text(i) + "' is not a comparison (== != < <= > >=)";
  return CheckComparison(args.Text(i));
}

std::string CheckNumber(std::string_view word) {
  if (ParseFloat(word)) return {};
  return "'" + std::string(word) + "' is not a number";
}

std::string CheckWholeNumber(std::string_view word) {
  if (ParseInt(word)) return {};
  return "'" + std::string(word) + "' is not a whole number";
}

std::string CheckBool(std::string_view word) {
  if (ParseBool(word)) return {};
  return "'" + std::string(word) + "' is not true or false";
}

Result Expect(const std::string& what, const Value& actual, std::string_view op, const Value& expected) {
  const std::string wanted = "expected " + what + " " + std::string(op) + " " + FormatValue(expected);
  const auto held = CompareValues(actual, op, expected);
  if (!held) return Result::Failed(wanted + ", got " + FormatValue(actual) + " (" + std::string(KindName(actual)) + ")");
  if (*held) return Result::Ok();
  return Result::Failed(wanted + ", got " + FormatValue(actual));
}

}  // namespace sf::scenario

#include "platform/app/ScenarioRunner.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/app/Engine.h"
#include "platform/app/ScenarioBuiltins.h"
#include "platform/core/Log.h"

namespace sf::app {

namespace {

std::map<std::string, ScenarioCommand, std::less<>>& Table() {
  static std::map<std::string, ScenarioCommand, std::less<>> table;
  return table;
}

// Built-ins go in before the first command of any other module, so that a module may
// replace one of them.
void EnsureBuiltins() {
  static bool added = false;
  if (added) return;
  added = true;
  detail::AddEngineCommands();
  detail::AddObjectCommands();
}

/// The command named by the most leading words of `words` (up to three unquoted ones).
const ScenarioCommand* Lookup(const std::vector<ScenarioWord>& words, std::size_t& nameWords) {
  EnsureBuiltins();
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

ScenarioArgs ArgsOf(const ScenarioLine& line, std::size_t nameWords) {
  return ScenarioArgs(std::vector<ScenarioWord>(line.words.begin() + static_cast<std::ptrdiff_t>(nameWords),
                                                line.words.end()));
}

}  // namespace

std::vector<std::string> LineWords(std::string_view name, const ScenarioArgs& args) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t space = std::min(name.find(' ', at), name.size());
    if (space > at) words.emplace_back(name.substr(at, space - at));
    at = space + 1;
  }
  for (std::size_t i = 0; i < args.Size(); ++i) words.push_back(args.Text(i));
  return words;
}

World& ScenarioContext::GetWorld() { return engine_.GetWorld(); }

bool ScenarioContext::RunFrames(int frames, std::string& error) {
  for (int i = 0; i < frames; ++i) {
    engine_.Frame();
    if (engine_.GetWorld().QuitRequested()) {
      ++gameQuits_;
      log::Info("scenario: the game quit; starting it again");
      if (!engine_.Restart(Engine::Ending::Orderly, error)) return false;
    }
  }
  return true;
}

void ScenarioRunner::AddCommand(std::string name, ScenarioCommand command) {
  EnsureBuiltins();
  Table()[std::move(name)] = std::move(command);
}

void ScenarioRunner::AddCommand(std::string name, std::string usage,
                                std::function<CommandResult(ScenarioContext&, const ScenarioArgs&)> run) {
  AddCommand(std::move(name), ScenarioCommand{std::move(usage), nullptr, std::move(run)});
}

std::vector<std::string> ScenarioRunner::CommandNames() {
  EnsureBuiltins();
  std::vector<std::string> names;
  for (const auto& [name, command] : Table()) names.push_back(name);
  return names;
}

int ScenarioRunner::Run(std::string_view script, const std::string& fileName, std::ostream& report) {
  std::vector<ScenarioLine> lines;
  std::vector<ScenarioProblem> problems;
  SplitScenario(script, lines, problems);

  // Every line is checked before the first frame, so a typo at the end of a long
  // script is found at once and nothing runs half-way.
  struct Step {
    const ScenarioLine* line;
    const ScenarioCommand* command;
    ScenarioArgs args;
  };
  std::vector<Step> steps;
  for (const ScenarioLine& line : lines) {
    std::size_t nameWords = 0;
    const ScenarioCommand* command = Lookup(line.words, nameWords);
    if (!command) {
      problems.push_back({line.number, "unknown command '" + line.words[0].text + "'"});
      continue;
    }
    ScenarioArgs args = ArgsOf(line, nameWords);
    if (command->check) {
      const std::string problem = command->check(context_, args);
      if (!problem.empty()) {
        problems.push_back({line.number, problem + " (usage: " + command->usage + ")"});
        continue;
      }
    }
    steps.push_back({&line, command, std::move(args)});
  }
  if (!problems.empty()) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ScenarioProblem& a, const ScenarioProblem& b) { return a.line < b.line; });
    for (const ScenarioProblem& p : problems) report << fileName << ":" << p.line << ": " << p.message << "\n";
    return kScenarioMalformed;
  }

  int failures = 0;
  for (const Step& step : steps) {
    const CommandResult result = step.command->run(context_, step.args);
    const std::string where = fileName + ":" + std::to_string(step.line->number) + ": ";
    switch (result.outcome) {
      case CommandResult::Outcome::Ok: break;
      case CommandResult::Outcome::Failed:
        report << where << result.message << "\n";
        ++failures;
        break;
      case CommandResult::Outcome::Aborted:
        report << where << result.message << "\n" << fileName << ": stopped at line " << step.line->number << "\n";
        return kScenarioFailed;
      case CommandResult::Outcome::Malformed:
        report << where << result.message << "\n";
        return kScenarioMalformed;
    }
  }
  if (failures > 0) {
    report << fileName << ": " << failures << (failures == 1 ? " expectation" : " expectations") << " failed\n";
    return kScenarioFailed;
  }
  return kScenarioPassed;
}

int ScenarioRunner::RunFile(const std::string& path, std::ostream& report) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report << path << ": cannot read the scenario file\n";
    return kScenarioMalformed;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Run(text.str(), path, report);
}

}  // namespace sf::app

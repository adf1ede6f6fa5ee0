/*
 * Runs a scenario script against the engine in two passes. The first splits the text, finds each
 * line's command and checks its arguments, collecting every problem; if there are any, they are
 * reported and nothing runs. The second runs the steps in order and turns their results into a
 * report and an exit status. The built-in commands are registered on first use, by whichever entry
 * point needs them first.
 */
#include "platform/app/ScenarioRunner.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/app/Engine.h"
#include "platform/app/ScenarioBuiltins.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace sf::app {

namespace {

// Built-ins go in before the first command of any other module, so that a module may
// replace one of them.
void EnsureBuiltins() {
  static bool added = false;
  if (added) return;
  // Set before the two calls below, because they register through AddCommand, which comes back
  // here; setting it afterwards would recurse without end.
  added = true;
  detail::AddEngineCommands();
  detail::AddObjectCommands();
}

// `nameWords` receives how many words the command's name took up: for "set store coins 5" it is 2,
// and ArgsOf then keeps "coins" and "5".
const ScenarioCommand* Lookup(const std::vector<ScenarioWord>& words, std::size_t& nameWords) {
  EnsureBuiltins();
  return scenario::FindCommand(words, nameWords);
}

ScenarioArgs ArgsOf(const ScenarioLine& line, std::size_t nameWords) {
  return ScenarioArgs(std::vector<ScenarioWord>(line.words.begin() + static_cast<std::ptrdiff_t>(nameWords),
                                                line.words.end()));
}

}  // namespace

World& EngineContext::GetWorld() { return engine_.GetWorld(); }

bool EngineContext::RunFrames(int frames, std::string& error) {
  // A quit does not end the loop: if the game quits in frame 4 of 10, the other 6 run in the
  // restarted game.
  for (int i = 0; i < frames; ++i) {
    engine_.Frame();
    if (engine_.GetWorld().QuitRequested()) {
      // Counted before the restart, so that a later `expect quit` can ask for it.
      ++gameQuits_;
      log::Info("scenario: the game quit; starting it again");
      if (!engine_.Restart(Engine::Ending::Orderly, error)) return false;
    }
  }
  return true;
}

void ScenarioRunner::AddOwnCommands() { EnsureBuiltins(); }

// The cast is to a reference, so a context that is not an EngineContext throws std::bad_cast.
Engine& EngineOf(ScenarioContext& context) { return dynamic_cast<EngineContext&>(context).GetEngine(); }

void ScenarioRunner::AddCommand(std::string name, ScenarioCommand command) {
  EnsureBuiltins();
  scenario::AddCommand(std::move(name), std::move(command));
}

void ScenarioRunner::AddCommand(std::string name, std::string usage,
                                std::function<CommandResult(ScenarioContext&, const ScenarioArgs&)> run) {
  // Without a check, bad arguments are not noticed until the command runs.
  AddCommand(std::move(name), ScenarioCommand{std::move(usage), nullptr, std::move(run)});
}

std::vector<std::string> ScenarioRunner::CommandNames() {
  EnsureBuiltins();
  return scenario::CommandNames();
}

int ScenarioRunner::Run(std::string_view script, const std::string& fileName, std::ostream& report) {
  std::vector<ScenarioLine> lines;
  std::vector<ScenarioProblem> problems;
  // Problems from splitting do not stop the checks below, so one report covers both.
  SplitScenario(script, lines, problems);

  // Every line is checked before the first frame, so a typo at the end of a long
  // script is found at once and nothing runs half-way.
  struct Step {
    // Points into `lines`, which must not grow or move once steps refer to it.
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
    // Splitting problems were added ahead of the checks' problems, so they are sorted by line; the
    // stable sort keeps the order of those on the same line.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ScenarioProblem& a, const ScenarioProblem& b) { return a.line < b.line; });
    for (const ScenarioProblem& p : problems) report << fileName << ":" << p.line << ": " << p.message << "\n";
    return kScenarioMalformed;
  }

  int failures = 0;
  for (const Step& step : steps) {
    const CommandResult result = step.command->run(context_, step.args);
    const std::string where = fileName + ":" + std::to_string(step.line->number) + ": ";
    switch (result.kind) {
      case CommandResult::Kind::Ok: break;
      case CommandResult::Kind::Failed:
        report << where << result.message << "\n";
        // A failed expectation does not stop the script; the later ones are still tried.
        ++failures;
        break;
      case CommandResult::Kind::Aborted:
        report << where << result.message << "\n" << fileName << ": stopped at line " << step.line->number << "\n";
        return kScenarioFailed;
      case CommandResult::Kind::Malformed:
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
  // Regular files only and a size cap: a folder read as empty passed, and an endless
  // device filled memory.
  constexpr std::size_t kMaxScenarioBytes = 4u << 20;
  const files::FileRead read = files::ReadWholeFile(path, kMaxScenarioBytes);
  if (read.status != files::FileRead::Status::Ok) {
    // A file that cannot be read has the same status as a faulty script, which keeps it apart from
    // a failed expectation.
    report << path << ": cannot read the scenario file (" << read.error << ")\n";
    return kScenarioMalformed;
  }
  return Run(read.content, path, report);
}

}  // namespace sf::app

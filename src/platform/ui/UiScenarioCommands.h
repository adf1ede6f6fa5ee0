#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/app/ScenarioRunner.h"
#include "platform/ui/UiScenario.h"

// Header-only, so that ui does not link the app: the app (which links both) calls
// RegisterScenarioCommands at start-up.
namespace sf::ui {

namespace detail {

inline app::CommandResult ToCommandResult(scenario::Outcome outcome) {
  switch (outcome.kind) {
    case scenario::Outcome::Kind::Ok: return app::CommandResult::Ok();
    case scenario::Outcome::Kind::Failed: return app::CommandResult::Failed(std::move(outcome.message));
    case scenario::Outcome::Kind::Aborted: return app::CommandResult::Aborted(std::move(outcome.message));
    case scenario::Outcome::Kind::Malformed: return app::CommandResult::Malformed(std::move(outcome.message));
  }
  return app::CommandResult::Malformed("unknown outcome");
}

/// Adds each command of a module's table to the runner: the line's words (the command's
/// name words, then its arguments) go to the module's Check and Run.
template <class Check, class Run>
void AddScenarioCommands(const std::vector<scenario::CommandInfo>& commands, Check check, Run run) {
  for (const scenario::CommandInfo& info : commands) {
    const auto words = [name = info.name](const app::ScenarioArgs& args) { return app::LineWords(name, args); };
    app::ScenarioCommand command;
    command.usage = info.usage;
    command.check = [words, check](app::ScenarioContext&, const app::ScenarioArgs& args) { return check(words(args)); };
    command.run = [words, run](app::ScenarioContext& context, const app::ScenarioArgs& args) {
      return ToCommandResult(run(context.GetWorld(), words(args)));
    };
    app::ScenarioRunner::AddCommand(info.name, std::move(command));
  }
}

}  // namespace detail

/// Adds `press`, `expect text`, `expect colour`, `expect sprite` and `expect slider`
/// to the scenario runner (process-wide; see UiScenario.h for what they do).
inline void RegisterScenarioCommands() {
  detail::AddScenarioCommands(scenario::Commands(), &scenario::Check, &scenario::Run);
}

}  // namespace sf::ui

#include "platform/app/ServicesCommands.h"

#include <string>
#include <vector>

#include "platform/app/ScenarioRunner.h"
#include "platform/services/ServicesScenario.h"

namespace sf::app {

namespace sc = services::scenario;

void AddServicesCommands() {
  for (const sc::CommandInfo& info : sc::Commands()) {
    const std::string name = info.name;
    ScenarioCommand command;
    command.usage = info.usage;
    command.check = [name](ScenarioContext&, const ScenarioArgs& args) { return sc::Check(LineWords(name, args)); };
    command.run = [name](ScenarioContext&, const ScenarioArgs& args) {
      const sc::Outcome outcome = sc::Run(LineWords(name, args));
      switch (outcome.kind) {
        case sc::Outcome::Kind::Ok: return CommandResult::Ok();
        case sc::Outcome::Kind::Failed: return CommandResult::Failed(outcome.message);
        case sc::Outcome::Kind::Aborted: return CommandResult::Aborted(outcome.message);
      }
      return CommandResult::Aborted(outcome.message);
    };
    ScenarioRunner::AddCommand(name, std::move(command));
  }
}

}  // namespace sf::app

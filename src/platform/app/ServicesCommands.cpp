#include "platform/app/ServicesCommands.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/app/ScenarioRunner.h"
#include "platform/services/ServicesScenario.h"

namespace sf::app {

namespace {

namespace sc = services::scenario;

// The services' commands read whole lines: the command's own name words, then its args.
std::vector<std::string> Line(const std::string& name, const ScenarioArgs& args) {
  std::vector<std::string> words;
  std::istringstream in(name);
  for (std::string w; in >> w;) words.push_back(w);
  for (std::size_t i = 0; i < args.Size(); ++i) words.push_back(args.Text(i));
  return words;
}

}  // namespace

void AddServicesCommands() {
  for (const sc::CommandInfo& info : sc::Commands()) {
    const std::string name = info.name;
    ScenarioCommand command;
    command.usage = info.usage;
    command.check = [name](ScenarioContext&, const ScenarioArgs& args) { return sc::Check(Line(name, args)); };
    command.run = [name](ScenarioContext&, const ScenarioArgs& args) {
      const sc::Outcome outcome = sc::Run(Line(name, args));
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

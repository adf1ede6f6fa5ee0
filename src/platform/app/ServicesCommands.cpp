#include "platform/app/ServicesCommands.h"

#include <string>
#include <vector>

#include "platform/services/ServicesScenario.h"
#include "platform/ui/UiScenarioCommands.h"

namespace sf::app {

void AddServicesCommands() {
  namespace sc = services::scenario;
  // The services' checks need no world: they look at the test doubles.
  ui::detail::AddScenarioCommands(sc::Commands(), &sc::Check,
                                  [](World&, const std::vector<std::string>& words) { return sc::Run(words); });
}

}  // namespace sf::app

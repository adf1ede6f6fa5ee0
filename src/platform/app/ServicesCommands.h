#pragma once

namespace sf::app {

/// Adds the services' scenario commands (games, ads, expect reported / not reported /
/// score / shown / url; see platform/services/ServicesScenario.h) to ScenarioRunner.
/// Call once at start-up in scenario mode, after
/// sf::services::scenario::InstallDoubles(config) put the test doubles in place.
void AddServicesCommands();

}  // namespace sf::app

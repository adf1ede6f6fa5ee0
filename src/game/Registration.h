#pragma once

#include <string>

namespace game {

/// Registers every game component class and cross-scene flag with the engine's
/// registries. Call once at start-up, before any scene loads.
void RegisterAll();

/// Reads the game's settings once the services' settings are loaded: the games-service
/// identifiers (assets/config/services.json) and the developer switches
/// (assets/config/developer.json, optional). A broken developer file is logged and
/// ignored: every switch stays off.
void Configure(const std::string& assetsDir);

/// Adds the game modules' own scenario commands (scenario mode only, after the
/// engine's). A module with commands writes them with sf::scenario::AddCommand
/// (platform/scenario/Commands.h) in a function of its own, called from here.
void AddScenarioCommands();

}  // namespace game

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

}  // namespace game

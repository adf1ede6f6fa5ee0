#pragma once

namespace game {

/// Registers every game component class and cross-scene flag with the engine's
/// registries. Call once at start-up, before any scene loads.
void RegisterAll();

}  // namespace game

/*
 * Runs the flights as a chain of routines: each launches one dragon, waits, and starts its
 * successor before ending.
 */
#include "environment/DragonSpawner.h"

#include "arcade/FoodSpawner.h"
#include "environment/DragonFlight.h"

namespace game {

void DragonSpawner::Start() {
  ChooseForScene();
  StartRoutine(_spawnDragons());
}

sf::Routine DragonSpawner::_spawnDragons() {
  ChooseForFlight();
  // Returning here starts no successor, so later changes to the flag do not revive the chain.
  if (FoodSpawner::win) co_return;
  LaunchDragon(*this, _dragon, minY, maxY);
  co_await sf::Wait{_interval};
  StartRoutine(_spawnDragons());
}

}  // namespace game

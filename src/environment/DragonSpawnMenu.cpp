#include "environment/DragonSpawnMenu.h"

#include "arcade/FoodSpawner.h"
#include "environment/DragonFlight.h"
#include "platform/core/Random.h"

namespace game {

void DragonSpawnMenu::Describe(sf::TypeBuilder<DragonSpawnMenu>& t) {
  t.Field("_dragon1", &DragonSpawnMenu::_dragon1)
      .Field("_dragon2", &DragonSpawnMenu::_dragon2)
      .Field("_dragon", &DragonSpawnMenu::_dragon)
      .Field("minY", &DragonSpawnMenu::minY)
      .Field("maxY", &DragonSpawnMenu::maxY)
      .Field("_interval", &DragonSpawnMenu::_interval);
}

void DragonSpawnMenu::Start() { StartRoutine(_spawnDragons()); }

sf::Routine DragonSpawnMenu::_spawnDragons() {
  _dragon = sf::random::Range(1, 3) == 1 ? _dragon1 : _dragon2;
  if (FoodSpawner::win) co_return;
  LaunchDragon(*this, _dragon, minY, maxY);
  co_await sf::Wait{_interval};
  StartRoutine(_spawnDragons());
}

}  // namespace game

#include "environment/DragonSpawn.h"

#include "arcade/ArcadeChoose.h"
#include "arcade/FoodSpawner.h"
#include "cosmetics/EnemyPanel.h"
#include "environment/DragonFlight.h"

namespace game {

void DragonSpawn::Describe(sf::TypeBuilder<DragonSpawn>& t) {
  t.Field("_dragon1", &DragonSpawn::_dragon1)
      .Field("_dragon2", &DragonSpawn::_dragon2)
      .Field("_dragon", &DragonSpawn::_dragon)
      .Field("minY", &DragonSpawn::minY)
      .Field("maxY", &DragonSpawn::maxY)
      .Field("_interval", &DragonSpawn::_interval);
}

void DragonSpawn::Start() {
  if (EnemyPanel::GreenSkin && ArcadeChoose::MediumMode) _dragon = _dragon2;
  if (EnemyPanel::RedSkin && ArcadeChoose::HardMode) _dragon = _dragon2;
  StartRoutine(_spawnDragons());
}

sf::Routine DragonSpawn::_spawnDragons() {
  if (FoodSpawner::win) co_return;
  LaunchDragon(*this, _dragon, minY, maxY);
  co_await sf::Wait{_interval};
  StartRoutine(_spawnDragons());
}

}  // namespace game

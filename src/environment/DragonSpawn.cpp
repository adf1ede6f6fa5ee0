/*
 * Settles the template once, before the base class starts its first flight. Green with medium or
 * red with hard swaps in _dragon2; other pairings keep the _dragon already set.
 */
#include "environment/DragonSpawn.h"

#include "arcade/ArcadeChoose.h"
#include "cosmetics/EnemyPanel.h"

namespace game {

void DragonSpawn::Describe(sf::TypeBuilder<DragonSpawn>& t) { DescribeSpawner(t); }

void DragonSpawn::ChooseForScene() {
  if (EnemyPanel::GreenSkin && ArcadeChoose::MediumMode) _dragon = _dragon2;
  if (EnemyPanel::RedSkin && ArcadeChoose::HardMode) _dragon = _dragon2;
}

}  // namespace game

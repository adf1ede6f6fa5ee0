#pragma once

#include "environment/DragonSpawner.h"

namespace game {

/// Flies dragons across an arcade level: one at once, then one every `_interval`
/// seconds until the level is won. The template is chosen on start from the
/// difficulty and the enemy colour.
class DragonSpawn : public DragonSpawner {
  SF_COMPONENT(DragonSpawn)
  static void Describe(sf::TypeBuilder<DragonSpawn>& t);

 protected:
  void ChooseForScene() override;
};

}  // namespace game

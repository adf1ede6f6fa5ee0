#pragma once

#include "environment/DragonSpawner.h"

namespace game {

/// Flies dragons across the menu's sky, each drawn at random from two templates.
class DragonSpawnMenu : public DragonSpawner {
  SF_COMPONENT(DragonSpawnMenu)
  static void Describe(sf::TypeBuilder<DragonSpawnMenu>& t);

 protected:
  void ChooseForFlight() override;
};

}  // namespace game

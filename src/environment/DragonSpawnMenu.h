#pragma once

#include "platform/core/Component.h"

namespace game {

/// Flies dragons across the menu's sky, each drawn at random from two templates.
class DragonSpawnMenu : public sf::Component {
  SF_COMPONENT(DragonSpawnMenu)
  static void Describe(sf::TypeBuilder<DragonSpawnMenu>& t);

  void Start() override;

  sf::TemplateRef _dragon1 = nullptr;
  sf::TemplateRef _dragon2 = nullptr;
  sf::TemplateRef _dragon = nullptr;
  float minY = 0.0f;
  float maxY = 0.0f;
  float _interval = 10.0f;

 private:
  sf::Routine _spawnDragons();
};

}  // namespace game

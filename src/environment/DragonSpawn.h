#pragma once

#include "platform/core/Component.h"

namespace game {

/// Flies dragons across an arcade level: one at once, then one every `_interval`
/// seconds until the level is won. The template is chosen on start from the
/// difficulty and the enemy colour.
class DragonSpawn : public sf::Component {
  SF_COMPONENT(DragonSpawn)
  static void Describe(sf::TypeBuilder<DragonSpawn>& t);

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

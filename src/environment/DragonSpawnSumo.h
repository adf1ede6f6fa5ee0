#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace game {

/// A frame-driven dragon spawner for the arena's dragon waves: while its object is
/// active, a dragon every -startTimeBtwAttack seconds (plus a frame); its count holds
/// while the object is inactive.
class DragonSpawnSumo : public sf::Component {
  SF_COMPONENT(DragonSpawnSumo)
  static void Describe(sf::TypeBuilder<DragonSpawnSumo>& t);

  void Update() override;

  std::vector<sf::TemplateRef> _dragon;
  float minY = 0.0f;
  float maxY = 0.0f;
  float startTimeBtwAttack = -3.0f;
  float Timer = 0.0f;
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace game {

/// Dresses a food piece as one of several foods: on start it puts a sprite drawn at
/// random from `looks` into the SpriteRenderer of its object. The food spawner has
/// one template, so the variety lives on the piece itself.
class FoodLook : public sf::Component {
  SF_COMPONENT(FoodLook)
  static void Describe(sf::TypeBuilder<FoodLook>& t);

  void Start() override;

  std::vector<sf::SpriteRef> looks;  ///< the sprites to choose from, each equally likely
};

}  // namespace game

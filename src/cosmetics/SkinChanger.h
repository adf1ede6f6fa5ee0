#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

/// Dresses a play scene's character in the skin chosen in the menu when the scene
/// starts. With the default skin chosen the character keeps its scene's own set.
class SkinChanger : public sf::Component {
  SF_COMPONENT(SkinChanger)
  static void Describe(sf::TypeBuilder<SkinChanger>& t);

  void Start() override;

  sf::GameObject* Player = nullptr;  ///< the character; its Animator plays the skin
  std::string Sk1;                   ///< animation set of skin 1 (under assets/anims/)
  std::string Sk2;
  std::string Sk3;
  std::string Sk4;
  std::string Sk5;
};

}  // namespace game

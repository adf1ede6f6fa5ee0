#pragma once

#include "platform/core/Component.h"

namespace game {

/// Part of the menu music template: keeps the music object alive across scene
/// loads, unless it is made in "Arcade1".
class MenuMusicCt : public sf::Component {
  SF_COMPONENT(MenuMusicCt)
  static void Describe(sf::TypeBuilder<MenuMusicCt>& t);

  void Start() override;
};

}  // namespace game

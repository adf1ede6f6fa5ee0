#pragma once

#include "platform/core/Component.h"

namespace game {

/// Part of the medium arcade music template: keeps the music object alive across scene
/// loads, unless it is made in "Menu".
class ArcadeMusicCt : public sf::Component {
  SF_COMPONENT(ArcadeMusicCt)
  static void Describe(sf::TypeBuilder<ArcadeMusicCt>& t);

  void Start() override;
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// Part of the hard arcade music template: keeps the music object alive across scene
/// loads, unless it is made in "Menu".
class ArcadeHardMusicCt : public sf::Component {
  SF_COMPONENT(ArcadeHardMusicCt)
  static void Describe(sf::TypeBuilder<ArcadeHardMusicCt>& t);

  void Start() override;
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// Part of the deathmatch music template: keeps the music object alive across scene
/// loads, unless it is made in "Menu".
class PvpMusicCt : public sf::Component {
  SF_COMPONENT(PvpMusicCt)
  static void Describe(sf::TypeBuilder<PvpMusicCt>& t);

  void Start() override;
};

}  // namespace game

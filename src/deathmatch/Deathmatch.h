#pragma once

#include "platform/core/Component.h"

namespace game {

/// The deathmatch lobby. Its flags carry the lobby's choices into the arena.
class Deathmatch : public sf::Component {
  SF_COMPONENT(Deathmatch)
  static void Describe(sf::TypeBuilder<Deathmatch>& t);

  static bool RainModePvp;       ///< rain showers in the arena
  static bool DifficultPvpHard;  ///< the bot plays hard
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// The menu's arcade panel. Its flags carry the player's arcade choices into the
/// level that is loaded next; a new run of the game starts from these values.
class ArcadeChoose : public sf::Component {
  SF_COMPONENT(ArcadeChoose)
  static void Describe(sf::TypeBuilder<ArcadeChoose>& t);

  static bool DJMode;      ///< extra jumps in the level
  static bool BoostMode;   ///< the boost spawner runs in the level
  static bool MediumMode;  ///< the medium difficulty is chosen (exactly one of the two)
  static bool HardMode;    ///< the hard difficulty is chosen
  static bool RainMode;    ///< rain showers in the level
};

}  // namespace game

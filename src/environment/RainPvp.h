#pragma once

#include "environment/Showers.h"

namespace game {

/// Rain showers in the arena, switched on in the deathmatch lobby.
class RainPvp : public Showers {
  SF_COMPONENT(RainPvp)
  static void Describe(sf::TypeBuilder<RainPvp>& t);

 protected:
  bool Wanted() const override;
};

}  // namespace game

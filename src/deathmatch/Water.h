#pragma once

#include "platform/core/Component.h"

namespace game {

/// Water at the arena's low edges: hurts the fighter and the bot by 5 as they fall in
/// (the first fall of the fighter reports its achievement once), and swallows bombs.
class Water : public sf::Component {
  SF_COMPONENT(Water)
  static void Describe(sf::TypeBuilder<Water>& t);

  void OnTriggerEnter(const sf::Contact& contact) override;
};

}  // namespace game

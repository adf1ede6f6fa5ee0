#pragma once

#include "platform/core/Component.h"

namespace game {

/// A piece of falling food: counts one when it touches the hero, then goes.
class Food : public sf::Component {
  SF_COMPONENT(Food)
  static void Describe(sf::TypeBuilder<Food>& t);

  void OnContactBegin(const sf::Contact& contact) override;
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// A standing hazard (cactus, spikes): hurts and knocks the hero up, or breaks its
/// shield with a push, and never dies from it.
class Enemy : public sf::Component {
  SF_COMPONENT(Enemy)
  static void Describe(sf::TypeBuilder<Enemy>& t);

  void OnContactBegin(const sf::Contact& contact) override;
  /// Lowers the hazard's own health; at 0 or less it is removed 3 s later.
  void takeDamage(int damage);

  int _damage = 1;
  int _health = 1;
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// A falling bomb of a bomb wave: blows up on its first solid contact with anything
/// not tagged "Enemy" (the bot's jump markers), leaving a blast effect and an
/// explosion behind.
class Bomb : public sf::Component {
  SF_COMPONENT(Bomb)
  static void Describe(sf::TypeBuilder<Bomb>& t);

  void OnContactBegin(const sf::Contact& contact) override;

  sf::TemplateRef Explode = nullptr;  ///< the explosion left behind (carries StopExplode)
  sf::TemplateRef FX = nullptr;       ///< the visual blast, removed after 1.5 s
};

}  // namespace game

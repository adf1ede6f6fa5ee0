#pragma once

#include "platform/core/Component.h"

namespace game {

/// The explosion a bomb leaves: lives 0.2 s, plays its sound object, and hurts the
/// fighter and the bot that touch it by 3.
class StopExplode : public sf::Component {
  SF_COMPONENT(StopExplode)
  static void Describe(sf::TypeBuilder<StopExplode>& t);

  void Start() override;
  void OnTriggerEnter(const sf::Contact& contact) override;

  sf::TemplateRef sound = nullptr;  ///< an object that plays the bang, removed after 1.7 s
};

}  // namespace game

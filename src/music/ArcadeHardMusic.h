#pragma once

#include "platform/core/Component.h"

namespace game {

/// Starts the hard arcade music in its scene (and ends the menu music).
class ArcadeHardMusic : public sf::Component {
  SF_COMPONENT(ArcadeHardMusic)
  static void Describe(sf::TypeBuilder<ArcadeHardMusic>& t);

  void Start() override;

  sf::TemplateRef music = nullptr;
};

}  // namespace game

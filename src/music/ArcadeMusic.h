#pragma once

#include "platform/core/Component.h"

namespace game {

/// Starts the medium arcade music in its scene (and ends the menu music).
class ArcadeMusic : public sf::Component {
  SF_COMPONENT(ArcadeMusic)
  static void Describe(sf::TypeBuilder<ArcadeMusic>& t);

  void Start() override;

  sf::TemplateRef music = nullptr;
};

}  // namespace game

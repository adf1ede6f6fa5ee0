#pragma once

#include "platform/core/Component.h"

namespace game {

/// Starts the deathmatch music in its scene (and ends the menu music).
class PvpMusic : public sf::Component {
  SF_COMPONENT(PvpMusic)
  static void Describe(sf::TypeBuilder<PvpMusic>& t);

  void Start() override;

  sf::TemplateRef music = nullptr;
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// Starts the menu music (and ends the deathmatch music), except in "Arcade1".
class MenuMusic : public sf::Component {
  SF_COMPONENT(MenuMusic)
  static void Describe(sf::TypeBuilder<MenuMusic>& t);

  void Start() override;

  sf::TemplateRef music = nullptr;
};

}  // namespace game

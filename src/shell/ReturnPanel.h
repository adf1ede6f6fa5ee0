#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

/// Shows a menu panel when the menu is entered from a given scene: coming back from
/// the deathmatch (its end panel's Lobby button, or Menu on its pause panel) opens the
/// lobby the match was started from, not the bare main menu. Entered any other way
/// (the splash, an arcade level) the menu starts as it is laid out.
class ReturnPanel : public sf::Component {
  SF_COMPONENT(ReturnPanel)
  static void Describe(sf::TypeBuilder<ReturnPanel>& t);

  void Start() override;

  std::string _fromScene;          ///< the scene whose leaving opens the panel
  sf::GameObject* _panel = nullptr;  ///< the panel shown then
};

}  // namespace game

#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

/// The main menu's generic buttons; on start it ends the arcade music left over
/// from a play scene.
class MainMenu : public sf::Component {
  SF_COMPONENT(MainMenu)
  static void Describe(sf::TypeBuilder<MainMenu>& t);

  void Start() override;
  void ChooseScene(const std::string& level);
  /// Reports the link achievement once, then opens `url` in the system's browser.
  void openUrl(const std::string& url);
  void Exit();
  void FreeMoney();
};

}  // namespace game

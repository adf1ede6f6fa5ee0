#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

/// Pauses and resumes a play scene. Losing the window's focus opens the pause panel.
class PauseMenu : public sf::Component {
  SF_COMPONENT(PauseMenu)
  static void Describe(sf::TypeBuilder<PauseMenu>& t);

  void PauseOpen();
  void PauseClose();
  void LoadNewScene(const std::string& str);
  void OnDisable() override;
  bool OnFocusLost() override;

  sf::GameObject* PlayPanel = nullptr;  ///< the in-play panel
  sf::GameObject* LosePanel = nullptr;  ///< the panel shown while paused
};

}  // namespace game

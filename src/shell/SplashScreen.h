#pragma once

#include "platform/core/Component.h"

namespace game {

/// The first scene: shows the title for 2 s of game time, then loads "Menu".
class SplashScreen : public sf::Component {
  SF_COMPONENT(SplashScreen)
  static void Describe(sf::TypeBuilder<SplashScreen>& t);

  void Start() override;
  void Splash();
};

}  // namespace game

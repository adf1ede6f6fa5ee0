#pragma once

#include "platform/core/Component.h"

namespace game {

/// The menu's enemy-colour panel. Its flags say which bought colours are switched
/// on; the arcade levels read them to dress the wave enemies and the dragons.
class EnemyPanel : public sf::Component {
  SF_COMPONENT(EnemyPanel)
  static void Describe(sf::TypeBuilder<EnemyPanel>& t);

  static bool GreenSkin;
  static bool RedSkin;
  static bool BlueSkin;
  static bool OrangeSkin;
};

}  // namespace game

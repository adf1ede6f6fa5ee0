#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// Shows the coin balance when its scene starts, then saves the store.
class showCoins : public sf::Component {
  SF_COMPONENT(showCoins)
  static void Describe(sf::TypeBuilder<showCoins>& t);

  void Start() override;

  sf::Label* _coinsText = nullptr;
};

}  // namespace game

#pragma once

#include "game/ShownNumber.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// Shows the coin and gem balances from its scene's start on.
class Shop : public sf::Component {
  SF_COMPONENT(Shop)
  static void Describe(sf::TypeBuilder<Shop>& t);

  void Start() override;
  /// Keeps both labels on the stored balances, whoever changed them (each text is
  /// written only when its balance differs from the one shown).
  void Update() override;

  sf::Label* _coinText = nullptr;
  sf::Label* _gemText = nullptr;

 private:
  void ShowBalances();
  ShownNumber coinsShown_;
  ShownNumber gemsShown_;
};

}  // namespace game

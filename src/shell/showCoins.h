#pragma once

#include "game/ShownNumber.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// Shows the coin balance from its scene's start on (saving the store at the start).
class showCoins : public sf::Component {
  SF_COMPONENT(showCoins)
  static void Describe(sf::TypeBuilder<showCoins>& t);

  void Start() override;
  /// Keeps the label on the stored balance, whoever changed it (the text is written
  /// only when the balance differs from the one shown).
  void Update() override;

  sf::Label* _coinsText = nullptr;

 private:
  ShownNumber coinsShown_;
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

/// Seeds the coin balance on a first run: with no "Coins" key yet, the scene's
/// `coins` becomes the balance; otherwise `coins` takes a copy of it. Saves.
/// A developer setting (assets/config/developer.json, "grantTestCoins") can also
/// set the balance to 99999 on every load for testing; it is off for players.
class ProgressStoreHelper : public sf::Component {
  SF_COMPONENT(ProgressStoreHelper)
  static void Describe(sf::TypeBuilder<ProgressStoreHelper>& t);

  void Start() override;

  int coins = 0;

  /// The developer setting, read once at start-up.
  static bool grantTestCoins;
};

}  // namespace game

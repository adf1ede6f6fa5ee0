#pragma once

#include "platform/core/Component.h"
#include "platform/services/Services.h"

namespace game {

/// The interstitial advert, asked for at every seventh counted game end.
class ShowAddSimple : public sf::Component {
  SF_COMPONENT(ShowAddSimple)
  static void Describe(sf::TypeBuilder<ShowAddSimple>& t);

  void Start() override;
  /// Shows the interstitial if one is ready. Works in every scene.
  static void ShowAdd();
  /// The interstitial's finish callback: nothing to do.
  static void ShowResultAd(sf::ShowResult result);
};

}  // namespace game

#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/services/Services.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The rewarded advert: a fully watched advert pays 500 coins.
class AddReward : public sf::Component {
  SF_COMPONENT(AddReward)
  static void Describe(sf::TypeBuilder<AddReward>& t);

  void Start() override;
  /// Bound to a button: shows the rewarded advert if one is ready.
  void ShowAdd();
  /// The advert's finish callback.
  void ShowResultAd(sf::ShowResult result);

  sf::Label* Coins = nullptr;   ///< shows the coin balance after a paid reward
  sf::GameObject* Free = nullptr;  ///< the free-coins offer, hidden after a paid reward

 private:
  /// Lives exactly as long as this component; pending advert callbacks hold it weakly.
  std::shared_ptr<AddReward*> alive_ = std::make_shared<AddReward*>(this);
};

/// Prepares the advertising service on start (also used by AddReward and ShowAddSimple).
void PrepareAdverts();

}  // namespace game

/*
 * The adverts are prepared at the component's start; a later request shows the "video" placement,
 * or does nothing when it is not ready.
 */
#include "shell/ShowAddSimple.h"

#include "shell/AddReward.h"

namespace game {

void ShowAddSimple::Describe(sf::TypeBuilder<ShowAddSimple>&) {}

void ShowAddSimple::Start() { PrepareAdverts(); }

void ShowAddSimple::ShowAdd() {
  sf::AdsService& ads = sf::services::Ads();
  if (!ads.IsReady("video")) return;
  ads.Show(ads.GetPlacementContent("video"), &ShowAddSimple::ShowResultAd);
}

void ShowAddSimple::ShowResultAd(sf::ShowResult) {}

}  // namespace game

#include "shell/AddReward.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/Notes.h"
#include "shell/Wallet.h"

namespace game {

void PrepareAdverts() {
  sf::AdsService& ads = sf::services::Ads();
  if (!ads.IsSupported()) return;
  ads.Initialize(sf::services::AdvertGameId(), false);
}

void AddReward::Describe(sf::TypeBuilder<AddReward>& t) {
  t.Field("Coins", &AddReward::Coins).Field("Free", &AddReward::Free).Method("ShowAdd", &AddReward::ShowAdd);
}

void AddReward::Start() { PrepareAdverts(); }

void AddReward::ShowAdd() {
  sf::AdsService& ads = sf::services::Ads();
  if (!ads.IsReady("rewardedVideo")) return;
  auto content = ads.GetPlacementContent("rewardedVideo");
  // The advert may finish after this scene, or the whole world, is gone: the callback
  // holds only a weak link to the component, which dies with it.
  ads.Show(content, [alive = std::weak_ptr<AddReward*>(alive_)](sf::ShowResult result) {
    if (const auto reward = alive.lock(); reward && !(*reward)->Object().IsDestroyed()) (*reward)->ShowResultAd(result);
  });
}

void AddReward::ShowResultAd(sf::ShowResult result) {
  if (result != sf::ShowResult::Finished) return;
  if (Free) Free->SetActive(false);
  const int coins = AddToBalance("Coins", 500);
  NoteReward("Coins", 500);
  if (Coins) Coins->text = std::to_string(coins);
  sf::store::Get().Save();
}

}  // namespace game

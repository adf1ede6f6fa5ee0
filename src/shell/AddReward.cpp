#include "shell/AddReward.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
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
  // The callback may come after this scene is gone: reach the component by id.
  const sf::ObjectId self = Object().Id();
  sf::World* world = &GetWorld();
  ads.Show(content, [self, world](sf::ShowResult result) {
    if (sf::GameObject* o = world->Resolve(self))
      if (auto* reward = o->GetComponent<AddReward>()) reward->ShowResultAd(result);
  });
}

void AddReward::ShowResultAd(sf::ShowResult result) {
  if (result != sf::ShowResult::Finished) return;
  if (Free) Free->SetActive(false);
  const int coins = AddToBalance("Coins", 500);
  if (Coins) Coins->text = std::to_string(coins);
  sf::store::Get().Save();
}

}  // namespace game

#include "shell/ProgressStoreHelper.h"

#include "platform/store/ProgressStore.h"

namespace game {

bool ProgressStoreHelper::grantTestCoins = false;

void ProgressStoreHelper::Describe(sf::TypeBuilder<ProgressStoreHelper>& t) {
  t.Field("coins", &ProgressStoreHelper::coins);
}

void ProgressStoreHelper::Start() {
  sf::ProgressStore& store = sf::store::Get();
  if (store.HasKey("Coins")) coins = store.GetInt("Coins", 0);
  else store.SetInt("Coins", coins);
  store.Save();
  // Writing 99999 on every load would wipe the player's real balance, so it only
  // happens for a developer who asks for it.
  if (grantTestCoins) store.SetInt("Coins", 99999);
}

}  // namespace game

/*
 * One routine feeds both labels, reading the progress store at the start and again in each update;
 * a key not yet stored counts as 0.
 */
#include "shell/Shop.h"

#include "platform/store/ProgressStore.h"

namespace game {

void Shop::Describe(sf::TypeBuilder<Shop>& t) { t.Field("_coinText", &Shop::_coinText).Field("_gemText", &Shop::_gemText); }

void Shop::Start() { ShowBalances(); }

void Shop::Update() { ShowBalances(); }

void Shop::ShowBalances() {
  const sf::ProgressStore& store = sf::store::Get();
  coinsShown_.Show(_coinText, store.GetInt("Coins", 0));
  gemsShown_.Show(_gemText, store.GetInt("Gem", 0));
}

}  // namespace game

/*
 * Start shows the balance before it saves the store; Update then reads the balance again, so no
 * other code has to notify the label.
 */
#include "shell/showCoins.h"

#include "platform/store/ProgressStore.h"

namespace game {

void showCoins::Describe(sf::TypeBuilder<showCoins>& t) { t.Field("_coinsText", &showCoins::_coinsText); }

void showCoins::Start() {
  sf::ProgressStore& store = sf::store::Get();
  coinsShown_.Show(_coinsText, store.GetInt("Coins", 0));
  store.Save();
}

void showCoins::Update() {
  coinsShown_.Show(_coinsText, sf::store::Get().GetInt("Coins", 0));
}

}  // namespace game

#include "shell/showCoins.h"

#include <string>

#include "platform/store/ProgressStore.h"

namespace game {

void showCoins::Describe(sf::TypeBuilder<showCoins>& t) { t.Field("_coinsText", &showCoins::_coinsText); }

void showCoins::Start() {
  sf::ProgressStore& store = sf::store::Get();
  if (_coinsText) _coinsText->text = std::to_string(store.GetInt("Coins", 0));
  store.Save();
}

void showCoins::Update() {
  if (_coinsText) _coinsText->text = std::to_string(sf::store::Get().GetInt("Coins", 0));
}

}  // namespace game

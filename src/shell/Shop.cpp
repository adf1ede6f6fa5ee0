#include "shell/Shop.h"

#include <string>

#include "platform/store/ProgressStore.h"

namespace game {

void Shop::Describe(sf::TypeBuilder<Shop>& t) { t.Field("_coinText", &Shop::_coinText).Field("_gemText", &Shop::_gemText); }

void Shop::Start() {
  sf::ProgressStore& store = sf::store::Get();
  if (_coinText) _coinText->text = std::to_string(store.GetInt("Coins", 0));
  if (_gemText) _gemText->text = std::to_string(store.GetInt("Gem", 0));
}

void Shop::Update() {
  const sf::ProgressStore& store = sf::store::Get();
  if (_coinText) _coinText->text = std::to_string(store.GetInt("Coins", 0));
  if (_gemText) _gemText->text = std::to_string(store.GetInt("Gem", 0));
}

}  // namespace game

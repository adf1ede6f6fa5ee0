/*
 * Times an arcade run and writes its figures once. Start notes the coin balance; Update adds up
 * frame time until it finds the win flag or a dead hero, then calls Show, which sets `shown` so
 * that later frames return at once. The win is tested first, so a frame with both counts as won.
 */
#include "arcade/RunResults.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "arcade/FoodSpawner.h"
#include "arcade/Player.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"

namespace game {

void RunResults::Describe(sf::TypeBuilder<RunResults>& t) {
  t.Field("_hero", &RunResults::_hero)
      .Field("_winStats", &RunResults::_winStats)
      .Field("_loseStats", &RunResults::_loseStats)
      .Field("_loseReason", &RunResults::_loseReason)
      .Field("playTime", &RunResults::playTime)
      .Field("shown", &RunResults::shown);
}

std::string RunResults::Clock(float seconds) {
  // Rounds down and treats negative time as 0: 67.9 becomes 67, which splits into 1 and 7 and gets
  // a padding zero.
  const int whole = static_cast<int>(std::max(0.0f, std::floor(seconds)));
  const int s = whole % 60;
  return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// Has to be read before any prize is paid, since Show reports the difference.
void RunResults::Start() { coinsAtStart_ = sf::store::Get().GetInt("Coins", 0); }

void RunResults::Update() {
  if (shown) return;
  if (FoodSpawner::win) {
    Show(true);
    return;
  }
  // Read at the first frame of the death, long before the hero's object goes.
  if (_hero && _hero->isDead) {
    Show(false);
    return;
  }
  playTime += GetWorld().Time().deltaTime;
}

void RunResults::Show(bool won) {
  shown = true;
  sf::ProgressStore& store = sf::store::Get();
  const int food = FoodSpawner::num;
  const std::string bestKey = "Best" + GetWorld().ActiveSceneName();
  const int best = std::max(store.GetInt(bestKey, 0), food);
  // A missing record reads as 0, and the store is written only when the record rises.
  if (best != store.GetInt(bestKey, 0)) {
    store.SetInt(bestKey, best);
    store.Save();
  }
  // On a win the prize is already in the balance, because FoodSpawner pays it in the same Update
  // that sets win. A balance that went from 100 to 150 shows +50, and a drop shows +0.
  const int earned = store.GetInt("Coins", 0) - coinsAtStart_;
  const std::string stats = "Food " + std::to_string(food) + "    Time " + Clock(playTime) + "    Coins +" +
                            std::to_string(std::max(earned, 0)) + "    Best " + std::to_string(best);
  if (won) {
    if (_winStats) _winStats->text = stats;
    return;
  }
  if (_loseStats) _loseStats->text = stats;
  if (_loseReason) {
    // The fallback keeps the text from being empty, which the access to its first character relies
    // on.
    std::string cause = _hero && !_hero->hurtBy.empty() ? _hero->hurtBy : "the dinosaurs";
    // std::toupper is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    cause[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cause[0])));
    _loseReason->text = cause + " got you. Try again!";
  }
}

}  // namespace game

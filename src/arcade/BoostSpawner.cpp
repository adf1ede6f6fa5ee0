/*
 * Drops randomly chosen templates at a random x and at the spawner's own height, one per interval.
 * Start arms a delayed call to Invoke, which starts the coroutine. Each pass waits and then starts
 * its successor, so the chain runs until a pass finds FoodSpawner::win set.
 */
#include "arcade/BoostSpawner.h"

#include "arcade/FoodSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game {

void BoostSpawner::Describe(sf::TypeBuilder<BoostSpawner>& t) {
  t.Field("_interval", &BoostSpawner::_interval).Check(sf::checks::Positive())
      .Field("_boosts", &BoostSpawner::_boosts)
      .Field("minX", &BoostSpawner::minX)
      .Field("maxX", &BoostSpawner::maxX)
      .Method("Invoke", &BoostSpawner::Invoke);
}

void BoostSpawner::Start() {
  // The qualifier is needed because this class's own Invoke() hides the base function that takes a
  // name and a delay.
  Component::Invoke("Invoke", static_cast<float>(sf::random::Range(7, 21)));
}

void BoostSpawner::Invoke() { StartRoutine(boostSpawner_()); }

sf::Routine BoostSpawner::boostSpawner_() {
  if (FoodSpawner::win) co_return;
  if (!_boosts.empty()) {
    // The integer Range leaves out its upper bound, so three boosts give index 0, 1 or 2.
    const sf::TemplateRef item = _boosts[static_cast<std::size_t>(sf::random::Range(0, static_cast<int>(_boosts.size())))];
    const float x = sf::random::Range(minX, maxX);
    if (item) GetWorld().Instantiate(*item, sf::Vec3{x, GetTransform().Position().y, 0.0f});
  }
  co_await sf::Wait{_interval};
  StartRoutine(boostSpawner_());
}

}  // namespace game

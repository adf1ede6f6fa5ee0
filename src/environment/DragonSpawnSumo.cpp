/*
 * Counts Timer up from a negative value each frame and launches a dragon once it is no longer
 * below zero, then sets it back. Timer starts at 0 by default, so the first update launches at
 * once.
 */
#include "environment/DragonSpawnSumo.h"

#include "environment/DragonFlight.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game {

void DragonSpawnSumo::Describe(sf::TypeBuilder<DragonSpawnSumo>& t) {
  t.Field("_dragon", &DragonSpawnSumo::_dragon)
      .Field("minY", &DragonSpawnSumo::minY)
      .Field("maxY", &DragonSpawnSumo::maxY)
      .Field("startTimeBtwAttack", &DragonSpawnSumo::startTimeBtwAttack)
      .Field("Timer", &DragonSpawnSumo::Timer);
}

void DragonSpawnSumo::Update() {
  // With -3 and frames of 0.5 s, six updates bring Timer to 0 and the seventh launches.
  if (Timer < 0.0f) {
    Timer += GetWorld().Time().deltaTime;
    return;
  }
  // The height is drawn before the template, as the flight always has been.
  const float height = sf::random::Range(minY, maxY);
  if (!_dragon.empty()) {
    // The upper bound is exclusive, so the index stays within 0 to size - 1; the emptiness test
    // above keeps the range from being empty.
    const auto i = static_cast<std::size_t>(sf::random::Range(0, static_cast<int>(_dragon.size())));
    // Equal bounds pin the flight to the height already drawn.
    LaunchDragon(*this, _dragon[i], height, height);
  }
  Timer = startTimeBtwAttack;
}

}  // namespace game

/*
 * Alternates rain and dry spells in a chain of routines, each covering one shower and one pause.
 * If Wanted is false on start, nothing is scheduled.
 */
#include "environment/Showers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace game {

void Showers::Start() {
  // ToStart is called by name, so this string must match the one in DescribeShowers.
  if (Wanted()) Invoke("ToStart", static_cast<float>(sf::random::Range(20, 35)));
}

void Showers::ToStart() { StartRoutine(_rain()); }

sf::Routine Showers::_rain() {
  for (sf::GameObject* rain : Rains)
    if (rain) rain->SetActive(true);
  // The default _duration of 10 gives a shower of 10 to 30 s.
  co_await sf::Wait{sf::random::Range(_duration, _duration + 20.0f)};
  _rainsOff();
  co_await sf::Wait{sf::random::Range(_interval, _interval + 25.0f)};
  StartRoutine(_rain());
}

void Showers::_rainsOff() {
  for (sf::GameObject* rain : Rains)
    if (rain) rain->SetActive(false);
}

}  // namespace game

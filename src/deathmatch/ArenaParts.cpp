/*
 * Holds the arena rules as free functions that work on state owned by the caller, passed in by
 * reference. The timed ones are routines that keep those references across their waits, so the
 * referenced flag or counter must outlive the routine.
 */
#include "deathmatch/ArenaParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game::arena {

void DropBomb(sf::Component& owner, sf::TemplateRef bomb, const std::array<sf::GameObject*, 5>& points) {
  const int j = sf::random::Range(0, 6);
  if (j == 0 || !bomb) return;
  // Draws 1..5 map to indexes 0..4, so a draw of 3 uses points[2].
  const sf::GameObject* point = points[static_cast<std::size_t>(j - 1)];
  if (!point) return;
  owner.GetWorld().Instantiate(*bomb, point->GetTransform().Position());
}

sf::Vec2 At(const sf::GameObject* point) { return point ? point->GetTransform().Position().xy() : sf::Vec2{}; }

void Wound(sf::Component& owner, int& health, int damage, sf::TemplateRef hitFX) {
  // Health is not clamped here and can fall below zero.
  health -= damage;
  Effect(owner, hitFX, owner.GetTransform().Position(), 3.0f);
}

void RaiseShield(bool& shieldUp, sf::GameObject* bubble) {
  shieldUp = true;
  if (bubble) bubble->SetActive(true);
}

void BreakShield(sf::Component& owner, bool& shieldUp, sf::GameObject* bubble, sf::TemplateRef breakFX) {
  // The flag is cleared before the bubble test, so a shield without a bubble still breaks, just
  // with no effect.
  shieldUp = false;
  if (!bubble) return;
  bubble->SetActive(false);
  Effect(owner, breakFX, bubble->GetTransform().Position(), 3.0f);
}

int Healed(int health) { return health >= 5 ? 5 : health + 1; }

sf::Routine SpeedBoost(bool& boosted) {
  boosted = true;
  co_await sf::Wait{5.0f};
  boosted = false;
}

sf::Routine DragonWave(sf::GameObject* dragons, float seconds, std::function<void()> atEachEnd) {
  if (atEachEnd) atEachEnd();
  if (dragons) dragons->SetActive(true);
  co_await sf::Wait{seconds};
  if (dragons) dragons->SetActive(false);
  if (atEachEnd) atEachEnd();
}

sf::Routine BombStep(sf::Component& owner, sf::TemplateRef bomb, std::array<sf::GameObject*, 5> points, int& drops,
                     float interval, BombPause pause, std::function<void()> atWaveEnd) {
  DropBomb(owner, bomb, points);
  // Counts steps, not bombs: a draw of 0 or a missing point also uses up one of the 12.
  ++drops;
  co_await sf::Wait{sf::random::Range(interval - pause.below, interval + pause.above)};
  if (drops >= 12) {
    if (atWaveEnd) atWaveEnd();
    drops = 0;
    co_return;
  }
  // `points` is passed by value so that each step has its own copy after this one ends, while
  // `drops` stays the caller's counter.
  owner.StartRoutine(BombStep(owner, bomb, points, drops, interval, pause, std::move(atWaveEnd)));
}

}  // namespace game::arena

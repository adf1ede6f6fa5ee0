#pragma once

#include <array>
#include <functional>

#include "game/Effect.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace sf {
class GameObject;
}

namespace game::arena {

/// One drop of a bomb wave, shared by the fighter and the bot: j drawn from 0..5, and
/// for 1..5 the bomb is made at that drop point; 0 drops nothing.
void DropBomb(sf::Component& owner, sf::TemplateRef bomb, const std::array<sf::GameObject*, 5>& points);

/// The x and y of a point object (the origin for a missing one).
sf::Vec2 At(const sf::GameObject* point);

// ---- Rules that the fighter and the bot share -------------------------------------

/// A hit that no shield stopped: `health` falls by `damage` and `hitFX` plays at the
/// owner's position for 3 s.
void Wound(sf::Component& owner, int& health, int damage, sf::TemplateRef hitFX);

/// Puts a shield up: its flag and its bubble.
void RaiseShield(bool& shieldUp, sf::GameObject* bubble);

/// Breaks a shield: the flag goes down, the bubble hides and `breakFX` plays where the
/// bubble was for 3 s.
void BreakShield(sf::Component& owner, bool& shieldUp, sf::GameObject* bubble, sf::TemplateRef breakFX);

/// Health after a health pickup: one more, capped at 5 (a value above 5 drops to 5).
int Healed(int health);

/// A speed boost: `boosted` is set for 5 s. Boosts side by side are neither merged nor
/// cancelled, so the first to end clears the flag.
sf::Routine SpeedBoost(bool& boosted);

/// A dragon wave: `dragons` is switched on for `seconds`. `atEachEnd`, when given,
/// runs as the wave starts and again as it ends.
sf::Routine DragonWave(sf::GameObject* dragons, float seconds, std::function<void()> atEachEnd = {});

/// The bounds of a bomb wave's pause between drops, around its mean interval, s.
struct BombPause {
  float below;
  float above;
};

/// One drop step of a bomb wave, which starts the next step on `owner` until the
/// shared counter `drops` reaches 12 after a pause; then `atWaveEnd` runs and the
/// counter goes back to 0. Waves side by side share the counter, so together they end
/// sooner than they would apart.
sf::Routine BombStep(sf::Component& owner, sf::TemplateRef bomb, std::array<sf::GameObject*, 5> points, int& drops,
                     float interval, BombPause pause, std::function<void()> atWaveEnd);

}  // namespace game::arena

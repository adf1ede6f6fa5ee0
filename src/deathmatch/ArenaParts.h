#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sf {
class GameObject;
}

namespace game::arena {

/// Makes the effect template `fx` at `at` with no rotation and removes it after
/// `lifetime` seconds. A missing template makes nothing.
void Effect(sf::Component& owner, sf::TemplateRef fx, sf::Vec3 at, float lifetime);

/// One drop of a bomb wave, shared by the fighter and the bot: j drawn from 0..5, and
/// for 1..5 the bomb is made at that drop point; 0 drops nothing.
void DropBomb(sf::Component& owner, sf::TemplateRef bomb, const std::array<sf::GameObject*, 5>& points);

/// The x and y of a point object (the origin for a missing one).
sf::Vec2 At(const sf::GameObject* point);

}  // namespace game::arena

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace game {

/// Makes the effect template `fx` at `at` with no rotation and removes it after
/// `lifetime` seconds. A missing template makes nothing.
inline void Effect(sf::Component& owner, sf::TemplateRef fx, sf::Vec3 at, float lifetime) {
  if (!fx) return;
  sf::World& world = owner.GetWorld();
  world.Destroy(world.Instantiate(*fx, at), lifetime);
}

}  // namespace game

/*
 * Draws a height, makes the dragon there and schedules its removal in the same call, so callers
 * keep no handle to it.
 */
#include "environment/DragonFlight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game {

void LaunchDragon(sf::Component& spawner, sf::TemplateRef dragon, float minY, float maxY) {
  // Drawn before the template test, so a null template still uses up one random number.
  const float height = sf::random::Range(minY, maxY);
  if (!dragon) return;
  sf::World& world = spawner.GetWorld();
  const float x = spawner.GetTransform().Position().x;
  world.Destroy(world.Instantiate(*dragon, sf::Vec3{x, height, 0.0f}), 10.0f);
}

}  // namespace game

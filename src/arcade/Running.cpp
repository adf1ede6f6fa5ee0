/*
 * Decides whether a runner is on the ground with one circle overlap query limited to the given
 * layers, without caching the result.
 */
#include "arcade/Running.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace game::running {

bool OnGround(sf::World& world, const sf::GameObject& feet, float radius, std::uint32_t ground) {
  auto* physics = world.GetSystem<sf::physics::PhysicsSystem>();
  return physics && physics->OverlapCircleAny(feet.GetTransform().Position().xy(), radius, ground) != nullptr;
}

}  // namespace game::running

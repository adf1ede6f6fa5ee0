#pragma once

// The physics module in one include: the system, bodies and colliders.
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace sf::physics {

/// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D with the
/// ComponentRegistry (idempotent), so that scene files can name them.
void RegisterComponents();

}  // namespace sf::physics

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace sf {

/// Draws a sprite in the world, centred on its object's world position, `size` world
/// units wide and high, rolled with the object and mirrored when it is turned.
///
/// Draw order among sprites: lower `sortingOrder` first; within one order, greater
/// z first (farther away), so a smaller z lands on top; then creation order.
class SpriteRenderer : public Component {
  SF_COMPONENT(SpriteRenderer)
  static void Describe(TypeBuilder<SpriteRenderer>& t);

  SpriteRef sprite;
  Vec2 size{1.0f, 1.0f};       ///< World units.
  Color colour{1, 1, 1, 1};    ///< Tint; with no sprite, a plain rectangle of this colour.
  int sortingOrder = 0;
};

namespace render {

/// Registers Camera and SpriteRenderer with the component registry (idempotent).
void RegisterComponents();

}  // namespace render
}  // namespace sf

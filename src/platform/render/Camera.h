#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace sf {

/// An orthographic view of the world: its object's world position is the centre of
/// the screen, `size` is half the view height in world units (the width follows from
/// the virtual screen's 16:9). World y points up, screen y down. The first active
/// camera in the world is the one that draws.
class Camera : public Component {
  SF_COMPONENT(Camera)
  static void Describe(TypeBuilder<Camera>& t);

  float size = 5.0f;                          ///< Half the view height, world units (> 0).
  Color background{0.53f, 0.78f, 0.94f, 1.0f}; ///< Fills the virtual screen before the world.

  /// Virtual pixels per world unit.
  float PixelsPerUnit() const;
  /// A world point on the virtual screen (virtual pixels, y down), and back.
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  /// The world rectangle in view: min corner and max corner.
  Vec2 ViewMin() const;
  Vec2 ViewMax() const;

  /// The first enabled camera on an active object, or null.
  static Camera* Main(const World& world);
};

}  // namespace sf

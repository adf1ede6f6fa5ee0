#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sf {

/// The virtual screen every UI element is laid out on, in virtual pixels. The window
/// letterboxes it to any size.
constexpr float kVirtualWidth = 1920.0f;
constexpr float kVirtualHeight = 1080.0f;

/// A rectangle on the virtual screen, x to the right, y DOWN, origin top-left.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Places a UI object on the screen. The rectangle is laid out inside the nearest
/// ancestor with a UiRect (or the whole virtual screen): `anchor` picks a point of that
/// parent rectangle (0,0 top-left, 1,1 bottom-right), `offset` moves from it in virtual
/// pixels (y down), and `pivot` says which point of this rectangle sits there.
/// UI objects are drawn over the world, parents before children, then by `order`.
class UiRect : public Component {
  SF_COMPONENT(UiRect)
  static void Describe(TypeBuilder<UiRect>& t);

  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};
  int order = 0;  ///< Among siblings, higher draws later (on top) and takes presses first.

  /// The laid-out rectangle, in virtual pixels.
  ScreenRect Rect() const;
};

}  // namespace sf

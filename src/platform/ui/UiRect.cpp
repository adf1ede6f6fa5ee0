/*
 * Lays a UI rectangle out inside the nearest ancestor that has one, or the whole virtual screen;
 * the result is not cached, so a call recomputes the chain of ancestors.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/GameObject.h"

namespace sf {

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("anchor", &UiRect::anchor)
      .Field("offset", &UiRect::offset)
      .Field("size", &UiRect::size)
      .Field("pivot", &UiRect::pivot)
      .Field("order", &UiRect::order);
}

ScreenRect UiRect::Rect() const {
  ScreenRect parent{0.0f, 0.0f, kVirtualWidth, kVirtualHeight};
  for (GameObject* p = Object().Parent(); p; p = p->Parent()) {
    if (const UiRect* r = p->GetComponent<UiRect>()) {
      parent = r->Rect();
      break;
    }
  }
  // With the default fields directly on the screen, ax is 1920 * 0.5 = 960 and the left edge is
  // 960 - 100 * 0.5 = 910.
  const float ax = parent.x + parent.w * anchor.x + offset.x;
  const float ay = parent.y + parent.h * anchor.y + offset.y;
  return {ax - size.x * pivot.x, ay - size.y * pivot.y, size.x, size.y};
}

}  // namespace sf

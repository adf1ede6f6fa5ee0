/*
 * Converts between world units and virtual pixels and picks the camera that draws. Both
 * conversions share PixelsPerUnit and the object's position, so they stay exact opposites apart
 * from rounding.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("size", &Camera::size).Field("background", &Camera::background);
}

// The view is twice size high: size 5 fits 10 units into kVirtualHeight. NaN also falls back to
// the minimum.
float Camera::PixelsPerUnit() const {
  // A zero or negative size in a scene file would flip or blow up the view.
  const float half = size > 0.001f ? size : 0.001f;
  return kVirtualHeight / (2.0f * half);
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
  const Vec2 centre = Object().GetTransform().Position().xy();
  const float ppu = PixelsPerUnit();
  return {kVirtualWidth * 0.5f + (world.x - centre.x) * ppu, kVirtualHeight * 0.5f - (world.y - centre.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec2 centre = Object().GetTransform().Position().xy();
  const float ppu = PixelsPerUnit();
  return {centre.x + (screen.x - kVirtualWidth * 0.5f) / ppu, centre.y - (screen.y - kVirtualHeight * 0.5f) / ppu};
}

// World y points up, so the minimum corner is the bottom left of the screen, where screen y is
// largest.
Vec2 Camera::ViewMin() const { return ScreenToWorld({0.0f, kVirtualHeight}); }
Vec2 Camera::ViewMax() const { return ScreenToWorld({kVirtualWidth, 0.0f}); }

// With several usable cameras, the order of world.Objects() decides.
Camera* Camera::Main(const World& world) {
  for (const auto& object : world.Objects()) {
    if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    if (Camera* camera = object->GetComponent<Camera>())
      if (camera->Enabled()) return camera;
  }
  return nullptr;
}

}  // namespace sf

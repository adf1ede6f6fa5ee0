/*
 * Fits the virtual screen into an output with one uniform scale and a whole-pixel offset, then
 * converts points and rectangles with just those values, so the two point conversions undo each
 * other.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace sf::render {

Letterbox Letterbox::ForOutput(int width, int height) {
  // The floor of 1 keeps both the aspect division and the scale away from zero, so OutputToVirtual
  // can divide by the scale even for an empty output.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const float wantAspect = kVirtualWidth / kVirtualHeight;
  const float realAspect = static_cast<float>(width) / static_cast<float>(height);
  Letterbox box;
  // Same rounding as SDL's logical-size viewport, so bars land on the same pixel rows.
  if (std::fabs(wantAspect - realAspect) < 0.0001f) {
    box.scale = static_cast<float>(width) / kVirtualWidth;
    box.w = width;
    box.h = height;
  } else if (wantAspect > realAspect) {
    box.scale = static_cast<float>(width) / kVirtualWidth;
    box.w = width;
    box.h = static_cast<int>(std::floor(kVirtualHeight * box.scale));
    // Halving rounds down, so an odd spare row ends up below: 101 spare rows give y = 50 and 51
    // rows underneath.
    box.y = (height - box.h) / 2;
  } else {
    box.scale = static_cast<float>(height) / kVirtualHeight;
    box.h = height;
    box.w = static_cast<int>(std::floor(kVirtualWidth * box.scale));
    box.x = (width - box.w) / 2;
  }
  return box;
}

Vec2 Letterbox::VirtualToOutput(Vec2 v) const {
  return {static_cast<float>(x) + v.x * scale, static_cast<float>(y) + v.y * scale};
}

Vec2 Letterbox::OutputToVirtual(Vec2 p) const {
  return {(p.x - static_cast<float>(x)) / scale, (p.y - static_cast<float>(y)) / scale};
}

ScreenRect Letterbox::VirtualToOutput(const ScreenRect& r) const {
  const Vec2 p = VirtualToOutput(Vec2{r.x, r.y});
  return {p.x, p.y, r.w * scale, r.h * scale};
}

}  // namespace sf::render

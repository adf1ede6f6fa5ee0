#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace sf::render {

/// Where the virtual screen (kVirtualWidth x kVirtualHeight) lands in a window or
/// drawable of a given size: scaled uniformly to fit, centred, with black bars on the
/// two sides (pillarbox) or above and below (letterbox). Matches what
/// SDL_RenderSetLogicalSize does, so that the game's own maths agrees with SDL's.
struct Letterbox {
  float scale = 1.0f;  ///< Output pixels per virtual pixel.
  int x = 0;           ///< Left edge of the virtual screen, output pixels.
  int y = 0;           ///< Top edge of the virtual screen, output pixels.
  int w = 0;           ///< Width of the virtual screen, output pixels.
  int h = 0;           ///< Height of the virtual screen, output pixels.

  /// The letterbox for an output of `width` x `height` pixels (both > 0; smaller
  /// values are taken as 1).
  static Letterbox ForOutput(int width, int height);

  /// A point of the virtual screen in output pixels, and back. Points in the bars map
  /// outside 0..kVirtualWidth / 0..kVirtualHeight.
  Vec2 VirtualToOutput(Vec2 v) const;
  Vec2 OutputToVirtual(Vec2 p) const;
  /// A rectangle of virtual pixels in output pixels.
  ScreenRect VirtualToOutput(const ScreenRect& r) const;
};

}  // namespace sf::render

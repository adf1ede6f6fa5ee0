#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sf {

/// The on-screen joystick: a base and a knob inside the object's UiRect, dragged by a
/// finger or the mouse within `radius`, and also driven by the arrow keys, WASD, the
/// gamepad's left stick and d-pad. It returns to the centre on release.
///
/// It is mounted turned half a turn, as the game expects: pushing it RIGHT gives a
/// NEGATIVE Horizontal(), pushing it UP gives a NEGATIVE Vertical(). So a character
/// moves toward +x for a negative horizontal axis and jumps at a vertical axis of -0.7
/// or below. Dead zones are the game's business: the axes are reported as pushed.
class Joystick : public Component {
  SF_COMPONENT(Joystick)
  static void Describe(TypeBuilder<Joystick>& t);

  float radius = 150.0f;      ///< Knob travel, virtual pixels.
  float knobRadius = 70.0f;   ///< Virtual pixels.
  SpriteRef baseSprite;
  SpriteRef knobSprite;

  /// The axes as the game reads them, each -1..1 (see the class comment for signs).
  float Horizontal() const { return -push_.x; }
  float Vertical() const { return -push_.y; }

  /// Sets the axes as the game would read them (scenarios' `stick H V`); clamped to
  /// the unit circle. (0, 0) releases.
  void SetAxes(float horizontal, float vertical) { SetPush({-horizontal, -vertical}); }
  /// Sets the push as the player makes it: x right, y up, each -1..1, clamped to the
  /// unit circle.
  void SetPush(Vec2 push);
  Vec2 Push() const { return push_; }

  /// Where to draw the knob relative to the base centre, in virtual pixels, y down.
  Vec2 KnobOffset() const { return {push_.x * radius, -push_.y * radius}; }

 private:
  Vec2 push_;
};

}  // namespace sf

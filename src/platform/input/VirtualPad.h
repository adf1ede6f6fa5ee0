#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace sf {

class World;

/// The controls a player works, taken over by a program (an autopilot): the scene's
/// on-screen joystick and the buttons bound to a character's operations. It moves and
/// presses them exactly as a finger would (Joystick::SetAxes, a queued button press in
/// the next button step), so the game cannot tell it from a player.
class VirtualPad {
 public:
  /// Looks up the scene's first on-screen joystick and, for each of `methods`, the
  /// button bound to `component`.`method` ("Player", {"Jump"}). False when the joystick
  /// or one of the buttons is missing.
  bool Find(World& world, std::string_view component, const std::vector<std::string>& methods);

  /// Holds the joystick at these axes as the game reads them (see Joystick; -1..1).
  void Hold(World& world, float horizontal, float vertical) const;
  /// Lets the joystick go back to the centre.
  void Release(World& world) const { Hold(world, 0.0f, 0.0f); }
  /// Presses the button bound to `method` (one of those found). False when it has gone
  /// or the world has no UI system.
  bool Press(World& world, std::string_view method) const;

 private:
  struct Bound {
    std::string method;
    ObjectId button = 0;
  };
  ObjectId stick_ = 0;
  std::vector<Bound> buttons_;
};

}  // namespace sf

#pragma once

#include <functional>
#include <string>

namespace sf {
class World;
}

namespace sf::input {

/// A key or gamepad button the player pressed, by the name the settings use: SDL key
/// names ("Left", "J") and SDL game controller button names ("dpleft", "x").
struct Captured {
  bool gamepad = false;
  std::string name;
};

/// The next key or gamepad button pressed in `world` goes to `onCaptured` instead of
/// to the buttons, the focus or the joystick (a settings screen's "press a key"), once.
/// A second call replaces the first. False when the world reads no devices.
bool CaptureNextInput(World& world, std::function<void(const Captured&)> onCaptured);
/// Stops waiting for a press, if it was.
void CancelCapture(World& world);
/// Whether a press is awaited.
bool Capturing(const World& world);

}  // namespace sf::input

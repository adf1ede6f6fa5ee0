#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {
class World;
}

namespace sf::input {

class InputSystem;

/// The world's input system, added (with the UI system) when it has none.
InputSystem& InstallInputSystem(World& world);

/// Scenario commands on input, for the scenario runner. Each returns an empty string on
/// success, or a message saying what was wrong.
namespace scenario {

/// `stick H V`: holds the first active on-screen Joystick at these axes as the game
/// reads them (Joystick::SetAxes), each -1..1; `stick 0 0` releases. The hold lasts
/// until a real device moves the joystick or the next `stick`.
std::string Stick(World& world, float horizontal, float vertical);

/// `key NAME down|up|tap`: a keyboard key by SDL key name, any case ("Left", "space",
/// "Escape"), as if typed: it reaches the input system at the next frame's input step.
/// `tap` is down and up within that one frame (a press of a bound Button, one frame
/// of joystick push).
std::string Key(World& world, std::string_view name, std::string_view action);

/// Runs `stick ...` or `key ...` from its words; anything else is an error.
std::string Run(World& world, const std::vector<std::string>& words);
/// Whether the first word is one of these commands.
bool Handles(const std::vector<std::string>& words);

}  // namespace scenario
}  // namespace sf::input

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiScenario.h"

namespace sf {
class World;
}

namespace sf::input {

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

/// `pad BUTTON down|up|tap`: a button of a gamepad by SDL game controller name ("a",
/// "start", "dpleft"), as if pressed on a gamepad plugged in as number kScenarioPad;
/// it reaches the input system at the next frame's input step, as `key` does.
std::string Pad(World& world, std::string_view name, std::string_view action);
inline constexpr int kScenarioPad = 0;

/// stick, key, pad (the same table shape as the UI's commands).
const std::vector<ui::scenario::CommandInfo>& Commands();
/// Whether `words` (a whole line) is `stick ...`, `key ...` or `pad ...`.
bool Handles(const std::vector<std::string>& words);
/// Checks a whole line before the run: word count, axes in -1..1, a known key name,
/// (or gamepad button) name, down|up|tap. Empty when well-formed.
std::string Check(const std::vector<std::string>& words);
/// Runs a whole line: Aborted when there is no joystick to hold, Malformed when Check
/// would refuse it.
ui::scenario::Outcome Run(World& world, const std::vector<std::string>& words);

/// Adds stick, key and pad to the scenario command table (process-wide; the app calls it in
/// scenario mode).
void RegisterCommands();

}  // namespace scenario
}  // namespace sf::input

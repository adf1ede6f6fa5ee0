#pragma once

#include <string>
#include <string_view>

#include "platform/settings/Settings.h"

// The rules of the player's key and gamepad bindings, by the names the settings keep
// (SDL key names, SDL game controller button names). No SDL in this header: the
// settings screen uses it.
namespace sf::input {

/// The actions a player can bind: the joystick's four directions, then the play
/// buttons (a Button takes the latter through its `actions`).
inline constexpr std::string_view kBindableActions[] = {"left", "right", "up", "down", "jump", "attack", "pause"};
bool IsBindableAction(std::string_view action);
bool IsDirectionAction(std::string_view action);

/// Why `name` cannot work `action` in `table` (the settings' keys, or their gamepad
/// buttons when `gamepad`), "" when it can:
///  - a name that is no key or gamepad button ("Foo is not a key");
///  - a key or button the menus and the window keep for themselves: Escape, Tab, F11,
///    F12, the gamepad's B, Back and Guide for every action (Escape stays the pause
///    key when it is bound to pause); Enter, Space, the gamepad's A and Start for the
///    directions, since they press buttons while a menu is up ("Tab is kept for the
///    menus");
///  - one another action already has ("D already moves right", "Space already jumps").
/// Names compare as the keys they stand for ("d" and "D" are one key).
std::string BindingRefusal(const settings::BindingTable& table, bool gamepad, std::string_view action,
                           std::string_view name);

/// The first reason the bindings of `settings` cannot be played, "" when they can:
/// a refused name (as BindingRefusal says) of a bindable action, told with where it
/// is ("keys.jump: D already moves right"). Actions that are not bindable are left to
/// the reader of the bindings (they are ignored there). An action with no names is
/// allowed: it is worked by its on-screen button only.
std::string BindingsProblem(const settings::Settings& settings);

/// The name a hint or the settings screen shows for a bound key (`gamepad` false) or
/// gamepad button: "Esc", "Enter", "Space", "W"; "A", "Start", "D-pad left", "LB".
std::string ShownName(bool gamepad, std::string_view name);

}  // namespace sf::input

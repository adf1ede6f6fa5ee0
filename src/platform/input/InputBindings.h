#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/core/Math.h"

namespace sf::input {

/// Every key and gamepad mapping of the game in one table, so that settings can
/// replace it whole. Pushes are in the player's frame: x right, y up, each -1..1 (the
/// joystick's half-turn mounting is applied by Joystick, not here).
struct InputBindings {
  /// Keys that push the joystick while held (arrows and WASD by default).
  std::vector<std::pair<SDL_Keycode, Vec2>> stickKeys;
  /// Gamepad buttons that push the joystick while held (the d-pad by default).
  std::vector<std::pair<SDL_GameControllerButton, Vec2>> stickPadButtons;
  /// The keys and gamepad buttons of the play buttons' actions ("jump", "attack",
  /// "pause"), which press every Button whose `actions` names the action.
  std::map<std::string, std::vector<SDL_Keycode>, std::less<>> actionKeys;
  std::map<std::string, std::vector<SDL_GameControllerButton>, std::less<>> actionPadButtons;
  /// The names Button::gamepad may use, lower case ("a", "b", "x", "y", "start", "back").
  std::vector<std::pair<std::string, SDL_GameControllerButton>> padButtonNames;
  /// Share of the left stick's full travel read as centred, 0..1. Worn sticks rest a
  /// little off centre; 0.15 hides that drift without eating real pushes.
  float stickDeadZone = 0.15f;

  static InputBindings Defaults();

  /// The gamepad button a Button::gamepad name stands for, case-insensitive.
  std::optional<SDL_GameControllerButton> PadButton(std::string_view name) const;

  /// The keys bound to an action: for a direction the stick keys pushing that way.
  std::vector<SDL_Keycode> KeysOf(std::string_view action) const;
  std::vector<SDL_GameControllerButton> PadButtonsOf(std::string_view action) const;
  /// Whether one of the actions of a comma-separated list (as Button::actions writes
  /// it) is bound to `key`, or to gamepad button `button`.
  bool ActionsHaveKey(std::string_view actions, SDL_Keycode key) const;
  bool ActionsHavePadButton(std::string_view actions, int button) const;
};

/// The defaults with the keys and gamepad buttons replaced by the player's settings:
/// action (the directions "right", "left", "up", "down" and the buttons' "jump",
/// "attack", "pause") to SDL key names ("Right", "D") and to SDL gamepad button names
/// ("dpright", "a"). An action given replaces the default keys of its direction or
/// button; an unknown action or name is left out and listed in `unknown`.
InputBindings BindingsFromNames(const std::map<std::string, std::vector<std::string>>& keys,
                                const std::map<std::string, std::vector<std::string>>& gamepad,
                                std::vector<std::string>& unknown);

/// The left stick's raw SDL axis values (-32768..32767, y down) as a push (y up),
/// inside the unit circle. Inside `deadZone` it reads 0; beyond it the travel is
/// rescaled so that the push still grows smoothly from 0 to 1.
Vec2 StickPush(Sint16 axisX, Sint16 axisY, float deadZone);

/// The push of an on-screen joystick dragged from `origin` to `finger` (virtual pixels,
/// y down) with `radius` pixels of travel: x right, y up, inside the unit circle.
Vec2 DragPush(Vec2 origin, Vec2 finger, float radius);

/// A vector shortened to length 1 when longer; non-finite parts read as 0.
Vec2 ClampToUnitCircle(Vec2 v);

/// A touch point given as a share of the window (SDL's finger events: 0..1 each) in
/// virtual pixels, for a window of `windowW` x `windowH` showing the virtual screen
/// scaled to fit and centred, as SDL_RenderSetLogicalSize draws it. Points in the bars
/// land outside 0..kVirtualWidth / 0..kVirtualHeight.
Vec2 FingerToVirtual(Vec2 normalized, float windowW, float windowH);

/// The names of a comma-separated list ("Space, Up,W"), blanks around them dropped.
std::vector<std::string_view> SplitNames(std::string_view names);

/// Whether one of the SDL key names of a list (as Button::key writes it, any case)
/// names `key`.
bool KeyNamed(std::string_view names, SDL_Keycode key);

/// Whether one of the gamepad button names of a list (as Button::gamepad writes it)
/// names `button` (an SDL_GameControllerButton).
bool PadButtonNamed(const InputBindings& bindings, std::string_view names, int button);

}  // namespace sf::input

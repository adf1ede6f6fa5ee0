#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Capture.h"
#include "platform/input/InputBindings.h"

namespace sf {
class Button;
class Joystick;
}  // namespace sf

namespace sf::input {

/// Reads the player's devices for the frame loop (World::Frame step 1). The window
/// runner hands it every SDL event with HandleEvent; OnInput then works through the
/// events gathered since the last frame, in arrival order:
///  - mouse (left button) and fingers are pointers in virtual pixels (see FingerSpace),
///    each finger
///    tracked by its id, so one finger can hold the joystick while another taps a
///    button. A pointer goes to the topmost button under it (see ui::UiSystem), else
///    to a Joystick whose UiRect it went down in. The mouse events SDL makes up from
///    touches (which == SDL_TOUCH_MOUSEID) and the touches it makes up from the mouse
///    (touchId == SDL_MOUSE_TOUCHID) are ignored, so nothing counts twice.
///  - keys: held / pressed / released this frame; the stick keys of the bindings push
///    the joystick; a Button whose `key` names the key is pressed when it goes down and
///    is `held` until it comes up.
///  - gamepads (SDL GameController, hot-plugged): the left stick, past its dead zone,
///    and the d-pad push the joystick; a Button whose `gamepad` names a pad button is
///    pressed like a key.
/// Each Joystick follows the strongest of its sources (the longest push): the finger or
/// mouse dragging it, the gamepads, the keys; on a tie in that order. When none is
/// engaged any more it returns to the centre; while none has been engaged it is left
/// alone, so a scenario's `stick` hold stays.
///
/// Without SDL_Init it still works on the events it is given (tests and headless runs);
/// it only opens gamepads when SDL's game controller subsystem is up.
class InputSystem : public System {
 public:
  explicit InputSystem(InputBindings bindings = InputBindings::Defaults());
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// Takes one SDL event; it is read at the next OnInput.
  void HandleEvent(const SDL_Event& event);
  /// What SDL's finger positions (0..1 each) are shares of. With a renderer that has a
  /// logical size, as the game's window has, SDL itself rescales them to the logical
  /// area: LogicalArea, the default. Window: they are shares of the whole window and
  /// the letterbox is undone here from the window's size.
  enum class FingerSpace { LogicalArea, Window };
  void SetFingerSpace(FingerSpace space) { fingerSpace_ = space; }
  /// The window's size in screen coordinates, for FingerSpace::Window. Also learnt from
  /// window resize events and from the finger's window when SDL video is up. Defaults
  /// to the virtual size.
  void SetWindowSize(int width, int height);

  void OnInput(World& world) override;

  /// Keyboard state of this frame, by SDL keycode.
  bool KeyHeld(SDL_Keycode key) const { return held_.count(key) != 0; }
  bool KeyPressed(SDL_Keycode key) const { return pressed_.count(key) != 0; }
  bool KeyReleased(SDL_Keycode key) const { return released_.count(key) != 0; }

  const InputBindings& Bindings() const { return bindings_; }
  /// Replaces the key and gamepad mapping (settings); takes effect at the next OnInput.
  void SetBindings(InputBindings bindings) { bindings_ = std::move(bindings); }

  /// The kind of device the player used last (hints on screen follow it).
  enum class Device { None, Pointer, Keyboard, Gamepad };
  Device LastDevice() const { return lastDevice_; }

  /// Whether keys and the gamepad move the UI focus now: while no on-screen joystick
  /// can be worked (a menu, a pause or end panel over the level). Otherwise they play:
  /// arrows and the d-pad push the joystick and only the buttons' shortcuts apply.
  static bool NavigationActive(const World& world);

  /// See input::CaptureNextInput.
  void CaptureNext(std::function<void(const Captured&)> onCaptured) { capture_ = std::move(onCaptured); }
  void CancelCapture() { capture_ = nullptr; }
  bool Capturing() const { return static_cast<bool>(capture_); }

  /// Gamepads currently known (opened, or sending events).
  std::size_t GamepadCount() const { return pads_.size(); }

  /// The pointer id the mouse uses in ui::UiSystem; fingers get ids from 1 up.
  static constexpr int kMousePointer = 0;

 private:
  struct Pad {
    SDL_GameController* handle = nullptr;
    Sint16 axisX = 0;
    Sint16 axisY = 0;
    std::set<int> buttons;
    bool stickLatched = false;  ///< The stick moved the focus (or ran in play) and has not come back yet.
  };
  struct Grab {
    ObjectId joystick = 0;
    Vec2 origin;
    Vec2 push;
  };
  /// A Button held down by a key (pad < 0) or by a pad's button.
  struct Hold {
    SDL_JoystickID pad = -1;
    int code = 0;
    ObjectId object = 0;
    Button* button = nullptr;
  };

  void Process(World& world, const SDL_Event& event);
  void PointerDown(World& world, int pointer, Vec2 point);
  void PointerMove(World& world, int pointer, Vec2 point);
  void PointerUp(World& world, int pointer, Vec2 point);
  Vec2 FingerPoint(const SDL_TouchFingerEvent& finger);
  Joystick* JoystickAt(World& world, Vec2 point) const;

  /// Presses the topmost button whose shortcut is this key (pad < 0) or pad button;
  /// false when no button has it.
  bool ShortcutDown(World& world, SDL_JoystickID pad, int code);
  /// Escape and the gamepad's B: the button bound to either of them.
  bool Back(World& world, SDL_JoystickID pad, int code);
  /// A focus key or pad button while navigating; true when it was used.
  bool NavigateKey(World& world, SDL_Keycode key, Uint16 mod);
  bool NavigatePad(World& world, SDL_JoystickID pad, int button);
  void NavigateStick(World& world, SDL_JoystickID pad);
  /// Presses the focused button, held until `code` comes up.
  bool PressFocused(World& world, SDL_JoystickID pad, int code);
  void UsedDevice(World& world, Device device);
  void ShortcutUp(World& world, SDL_JoystickID pad, int code);

  void PadAdded(int deviceIndex);
  void PadRemoved(World& world, SDL_JoystickID id);
  void PadButton(World& world, SDL_JoystickID id, int button, bool down);

  bool KeyPush(Vec2& push) const;
  bool PadPush(Vec2& push) const;
  void UpdateJoysticks(World& world);

  InputBindings bindings_;
  std::vector<SDL_Event> events_;
  FingerSpace fingerSpace_ = FingerSpace::LogicalArea;
  float windowW_;
  float windowH_;

  std::set<SDL_Keycode> held_;
  /// Held keys that went down while the menus had the keys; only these walk the focus
  /// on at the repeat rate (an arrow held to run when an end panel comes up does not).
  std::set<SDL_Keycode> navHeld_;
  std::set<SDL_Keycode> pressed_;
  std::set<SDL_Keycode> released_;

  bool mouseDown_ = false;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  int nextPointer_ = 1;
  std::map<int, Grab> grabs_;
  std::set<ObjectId> driven_;

  std::map<SDL_JoystickID, Pad> pads_;
  std::vector<Hold> holds_;
  Device lastDevice_ = Device::None;
  std::function<void(const Captured&)> capture_;
  /// Hands a press to the capture, if one waits; true when it took it.
  bool Captures(bool gamepad, std::string name);
};

/// The window's own keys, which the window runner handles and play ignores: F11 and
/// Alt+Enter (fullscreen), F12 (screenshot).
bool IsWindowKey(SDL_Keycode key, Uint16 mod);

/// Hands an SDL event to the input system of `world`, if it has one: the one path from
/// SDL to input. The window runner calls it for every event with the world running
/// now (each World owns its own InputSystem and a restart replaces the world).
void ForwardEvent(World& world, const SDL_Event& event);

}  // namespace sf::input

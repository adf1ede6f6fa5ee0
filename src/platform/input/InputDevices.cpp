/*
 * Turns key and gamepad presses into button presses, focus moves and joystick pushes, and keeps
 * the open controllers. A press that lands on a button marks it held, queues the press with the
 * UiSystem and leaves a record in holds_ under its device and code; ShortcutUp finds that record
 * on release. Device -1 stands for the keyboard throughout. pads_ keeps each gamepad's axes and
 * pressed buttons, which PadPush reads as a state while the other methods react to single events.
 */
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace sf::input {

namespace {

// A hold can outlast its button, so the stored pointer is only compared with the object's present
// components, never dereferenced, until it is found among them.
Button* LiveButton(const World& world, ObjectId object, Button* button) {
  const GameObject* o = world.Resolve(object);
  if (!o) return nullptr;
  for (const auto& c : o->Components())
    if (c.get() == button) return button;
  return nullptr;
}

}  // namespace

InputSystem::~InputSystem() {
  // After SDL_Quit the handles are already gone with the subsystem.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (auto& [id, pad] : pads_)
    if (pad.handle) SDL_GameControllerClose(pad.handle);
}

// `code` is a key code when `pad` is negative and a controller button otherwise. A false return
// means no button took the press, which lets PadButton fall back to Back.
bool InputSystem::ShortcutDown(World& world, SDL_JoystickID pad, int code) {
  Button* button = ui::TopmostButton(world, [&](const Button& b) {
    if (pad < 0) return KeyNamed(b.key, code) || bindings_.ActionsHaveKey(b.actions, code);
    return PadButtonNamed(bindings_, b.gamepad, code) || bindings_.ActionsHavePadButton(b.actions, code);
  });
  if (!button) return false;
  button->held = true;
  holds_.push_back({pad, code, button->Object().Id(), button});
  if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>()) ui->QueuePress(*button);
  return true;
}

// Escape and B mean the same everywhere: a panel that binds only one of them to its
// close button still closes with the other.
bool InputSystem::Back(World& world, SDL_JoystickID pad, int code) {
  Button* button = ui::TopmostButton(world, [&](const Button& b) {
    return KeyNamed(b.key, SDLK_ESCAPE) || PadButtonNamed(bindings_, b.gamepad, SDL_CONTROLLER_BUTTON_B);
  });
  if (!button) return false;
  button->held = true;
  // The hold carries the code really pressed, not the one the button names: B closing a panel
  // bound to Escape is released by B.
  holds_.push_back({pad, code, button->Object().Id(), button});
  if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>()) ui->QueuePress(*button);
  return true;
}

bool InputSystem::PressFocused(World& world, SDL_JoystickID pad, int code) {
  ui::UiSystem* ui = world.GetSystem<ui::UiSystem>();
  Button* button = ui ? ui->Focused(world) : nullptr;
  if (!button) return false;
  button->held = true;
  holds_.push_back({pad, code, button->Object().Id(), button});
  ui->QueuePress(*button);
  return true;
}

// True means the key is used up. Arrows and Tab count as used whenever there is a UiSystem,
// whereas Enter and Space count only if a focused button took them.
bool InputSystem::NavigateKey(World& world, SDL_Keycode key, Uint16 mod) {
  ui::UiSystem* ui = world.GetSystem<ui::UiSystem>();
  if (!ui) return false;
  switch (key) {
    case SDLK_UP: ui->Navigate(world, ui::NavMove::Up); return true;
    case SDLK_DOWN: ui->Navigate(world, ui::NavMove::Down); return true;
    case SDLK_LEFT: ui->Navigate(world, ui::NavMove::Left); return true;
    case SDLK_RIGHT: ui->Navigate(world, ui::NavMove::Right); return true;
    case SDLK_TAB:
      ui->Navigate(world, (mod & KMOD_SHIFT) ? ui::NavMove::Previous : ui::NavMove::Next);
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return PressFocused(world, -1, key);
    default: return false;
  }
}

bool InputSystem::NavigatePad(World& world, SDL_JoystickID pad, int button) {
  ui::UiSystem* ui = world.GetSystem<ui::UiSystem>();
  if (!ui) return false;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: ui->Navigate(world, ui::NavMove::Up); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: ui->Navigate(world, ui::NavMove::Down); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: ui->Navigate(world, ui::NavMove::Left); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: ui->Navigate(world, ui::NavMove::Right); return true;
    case SDL_CONTROLLER_BUTTON_A: return PressFocused(world, pad, button);
    case SDL_CONTROLLER_BUTTON_B: return Back(world, pad, button);
    default: return false;
  }
}

void InputSystem::NavigateStick(World& world, SDL_JoystickID id) {
  Pad& pad = pads_[id];
  // The thresholds below apply to the rescaled push: with a dead zone of 0.15, a push of 0.6 needs
  // about 0.66 of the raw travel.
  const Vec2 push = StickPush(pad.axisX, pad.axisY, bindings_.stickDeadZone);
  // One move per push: the stick must come back near the centre before the next.
  if (push.Length() < 0.3f) {
    pad.stickLatched = false;
    return;
  }
  // A push that began in play (running when an end panel comes up) waits for the
  // stick to come back before it moves the focus.
  if (!NavigationActive(world)) {
    pad.stickLatched = true;
    return;
  }
  // The gap between 0.3 and 0.6 stops a wavering stick from repeating. A swing 0.7, 0.45, 0.7
  // moves the focus once; it has to drop below 0.3 to move it again.
  if (pad.stickLatched || push.Length() < 0.6f) return;
  ui::UiSystem* ui = world.GetSystem<ui::UiSystem>();
  if (!ui) return;
  UsedDevice(world, Device::Gamepad);
  pad.stickLatched = true;
  // The longer axis decides and a tie goes to the vertical one, so (0.5, 0.5) moves up.
  if (std::fabs(push.x) > std::fabs(push.y)) ui->Navigate(world, push.x > 0 ? ui::NavMove::Right : ui::NavMove::Left);
  else ui->Navigate(world, push.y > 0 ? ui::NavMove::Up : ui::NavMove::Down);
}

// Matches by device and code, so it works whichever method made the hold. A record whose button is
// gone is simply dropped.
void InputSystem::ShortcutUp(World& world, SDL_JoystickID pad, int code) {
  for (auto it = holds_.begin(); it != holds_.end();) {
    if (it->pad != pad || it->code != code) {
      ++it;
      continue;
    }
    if (Button* button = LiveButton(world, it->object, it->button)) button->held = false;
    it = holds_.erase(it);
  }
}

void InputSystem::PadAdded(int deviceIndex) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    log::Warning("gamepad " + std::to_string(deviceIndex) + " could not be opened: " + SDL_GetError());
    return;
  }
  // The device index only serves to open the controller; pads_ is keyed by the instance id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  Pad& pad = pads_[id];
  if (pad.handle) {
    SDL_GameControllerClose(handle);  // already open; SDL counts every open
    return;
  }
  pad.handle = handle;
  const char* name = SDL_GameControllerName(handle);
  log::Info("gamepad connected: " + std::string(name ? name : "unnamed"));
}

void InputSystem::PadRemoved(World& world, SDL_JoystickID id) {
  const auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // No release will follow from a gamepad that is gone, so its pressed buttons are let go here or
  // their UI buttons would stay held. ShortcutUp changes holds_ and not this set, which keeps the
  // loop valid.
  for (const int button : it->second.buttons) ShortcutUp(world, id, button);
  if (it->second.handle && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(it->second.handle);
  pads_.erase(it);
  log::Info("gamepad disconnected");
}

// A press is offered in turn to a waiting capture, to menu navigation, to the shortcuts and, for
// B, to Back; the first taker ends it.
void InputSystem::PadButton(World& world, SDL_JoystickID id, int button, bool down) {
  Pad& pad = pads_[id];
  if (down) {
    UsedDevice(world, Device::Gamepad);
    // A second down without an up between is ignored, so one press cannot leave two holds.
    if (!pad.buttons.insert(button).second) return;
    if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
        name && Captures(true, name))
      return;
    if (NavigationActive(world) && NavigatePad(world, id, button)) return;
    if (!ShortcutDown(world, id, button) && button == SDL_CONTROLLER_BUTTON_B) Back(world, id, button);
  } else if (pad.buttons.erase(button)) {
    ShortcutUp(world, id, button);
  }
}

// Within one gamepad the stick and the bound buttons add up before clamping: (0.5, 0) plus d-pad
// right gives 1.5, cut to 1. Between gamepads the longest push wins, not the sum. The result tells
// whether a gamepad is in use, which differs from a nonzero push: left and right held together
// return true with a push of 0.
bool InputSystem::PadPush(Vec2& push) const {
  bool engaged = false;
  push = {};
  for (const auto& [id, pad] : pads_) {
    Vec2 own = StickPush(pad.axisX, pad.axisY, bindings_.stickDeadZone);
    bool on = own.Length() > 0.0f;
    for (const auto& [button, direction] : bindings_.stickPadButtons)
      if (pad.buttons.count(static_cast<int>(button))) {
        own = own + direction;
        on = true;
      }
    own = ClampToUnitCircle(own);
    // The first engaged gamepad is taken even at zero length; a later one must be strictly longer
    // to replace it.
    if (on && (!engaged || own.Length() > push.Length())) push = own;
    engaged = engaged || on;
  }
  return engaged;
}

}  // namespace sf::input

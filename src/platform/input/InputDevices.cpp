#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace sf::input {

namespace {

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

void InputSystem::ShortcutDown(World& world, SDL_JoystickID pad, int code) {
  Button* button = ui::TopmostButton(world, [&](const Button& b) {
    if (pad < 0) return KeyNamed(b.key, code);
    if (b.gamepad.empty()) return false;
    const auto named = bindings_.PadButton(b.gamepad);
    return named && static_cast<int>(*named) == code;
  });
  if (!button) return;
  button->held = true;
  holds_.push_back({pad, code, button->Object().Id(), button});
  if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>()) ui->QueuePress(*button);
}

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
  for (const int button : it->second.buttons) ShortcutUp(world, id, button);
  if (it->second.handle && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(it->second.handle);
  pads_.erase(it);
  log::Info("gamepad disconnected");
}

void InputSystem::PadButton(World& world, SDL_JoystickID id, int button, bool down) {
  Pad& pad = pads_[id];
  if (down) {
    if (pad.buttons.insert(button).second) ShortcutDown(world, id, button);
  } else if (pad.buttons.erase(button)) {
    ShortcutUp(world, id, button);
  }
}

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
    if (on && (!engaged || own.Length() > push.Length())) push = own;
    engaged = engaged || on;
  }
  return engaged;
}

}  // namespace sf::input

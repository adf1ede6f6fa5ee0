#pragma once

#include <SDL.h>

#include "platform/input/InputScenario.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/Registration.h"
#include "ui/UiFixtures.h"

namespace sf::test {

/// Synthetic SDL events, as SDL would deliver them; no device or SDL_Init needed.
namespace ev {

inline SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
inline SDL_Event Mouse(Uint32 type, Vec2 p, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(p.x);
    e.motion.y = static_cast<Sint32>(p.y);
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
  }
  return e;
}
/// A finger at a virtual-pixel point, as SDL gives it with the renderer's logical size
/// set: a share of the logical area, (pixel / (size - 1)).
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, Vec2 p, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = p.x / (kVirtualWidth - 1.0f);
  e.tfinger.y = p.y / (kVirtualHeight - 1.0f);
  return e;
}
inline SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}
inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
inline SDL_Event PadRemoved(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

}  // namespace ev

/// A UI world with the input system and an on-screen joystick in the lower left
/// (0, 600)..(400, 1000), radius 100.
class InputWorld : public UiWorld {
 public:
  InputWorld() : input(input::Install(world)) {
    input::RegisterComponents();
    GameObject& o = Rect("Stick", {0, 600, 400, 400});
    joystick = &o.AddComponent<Joystick>();
    joystick->radius = 100.0f;
  }
  void Send(const SDL_Event& e) { input::ForwardEvent(world, e); }
  void Frame() { world.Frame(kFrame); }

  input::InputSystem& input;
  Joystick* joystick = nullptr;
};

constexpr Vec2 kStickCentre{200, 800};

}  // namespace sf::test

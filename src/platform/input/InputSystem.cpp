/*
 * Queues SDL events and turns them, once per frame, into UI presses, focus moves and joystick
 * pushes. HandleEvent only stores; OnInput replays the queue in arrival order through Process,
 * then UpdateJoysticks combines the state that is left. Pointers are offered to the UI first and
 * may grab a joystick if it declines them. A key press goes to a waiting capture, then to focus
 * navigation, then to button shortcuts. Held keys, fingers, grabs and pad state last across
 * frames, while pressed_ and released_ describe a single one.
 */
#include "platform/input/InputSystem.h"

#include <memory>

#include "platform/input/Joystick.h"
#include "platform/input/Registration.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sf::input {

InputSystem& Install(World& world) {
  ui::Install(world);
  // A repeated call hands back the same system, so its bindings, held keys and grabs survive.
  if (InputSystem* existing = world.GetSystem<InputSystem>()) return *existing;
  return world.AddSystem(std::make_unique<InputSystem>());
}

InputSystem::InputSystem(InputBindings bindings)
    : bindings_(std::move(bindings)), windowW_(kVirtualWidth), windowH_(kVirtualHeight) {}

void InputSystem::HandleEvent(const SDL_Event& event) { events_.push_back(event); }

void InputSystem::SetWindowSize(int width, int height) {
  // A zero or negative size is dropped and the last good one kept, because FingerPoint converts
  // with these numbers.
  if (width <= 0 || height <= 0) return;
  windowW_ = static_cast<float>(width);
  windowH_ = static_cast<float>(height);
}

void InputSystem::OnInput(World& world) {
  // Cleared at the start of the step rather than its end, so KeyPressed and KeyReleased stay
  // readable for the rest of the frame.
  pressed_.clear();
  released_.clear();
  std::vector<SDL_Event> events;
  // Swapped out before the loop: an event queued by a handler meanwhile waits for the next frame
  // and cannot invalidate the iteration.
  events.swap(events_);
  for (const SDL_Event& event : events) Process(world, event);
  UpdateJoysticks(world);
}

void InputSystem::Process(World& world, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      // The window's own keys (fullscreen, screenshot) are not play: Alt+Enter must not
      // also press the focused button, and a screenshot must not switch the hints
      // and the focus ring to the keyboard.
      if (IsWindowKey(key, event.key.keysym.mod)) break;
      UsedDevice(world, Device::Keyboard);
      // A held arrow walks the focus on at the keyboard's repeat rate.
      if (event.key.repeat) {
        // Enter and Space are left out so that holding them does not press the focused button
        // again and again.
        if (key != SDLK_RETURN && key != SDLK_KP_ENTER && key != SDLK_SPACE && navHeld_.count(key) &&
            NavigationActive(world))
          NavigateKey(world, key, event.key.keysym.mod);
        break;
      }
      // A second down without an up between them is ignored even when SDL does not flag it as a
      // repeat.
      if (!held_.insert(key).second) break;
      pressed_.insert(key);
      // The key is already in held_ and pressed_ here, so a captured key still reads as pressed;
      // the capture only keeps it from navigation and shortcuts.
      if (Captures(false, SDL_GetKeyName(key))) break;
      const bool navigating = NavigationActive(world);
      if (navigating) navHeld_.insert(key);
      if (navigating && NavigateKey(world, key, event.key.keysym.mod)) break;
      // Escape falls through to Back only when no button claims it as its own shortcut. The -1
      // stands for the keyboard in place of a gamepad id.
      if (!ShortcutDown(world, -1, key) && key == SDLK_ESCAPE) Back(world, -1, key);
      break;
    }
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      navHeld_.erase(key);
      // A key whose down was not recorded, such as the Enter of Alt+Enter, is unknown here, so its
      // release is not reported either.
      if (held_.erase(key) == 0) break;
      released_.insert(key);
      ShortcutUp(world, -1, key);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      UsedDevice(world, Device::Pointer);
      mouseDown_ = true;
      PointerDown(world, kMousePointer, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      PointerMove(world, kMousePointer, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      // An up without a recorded left-button down is dropped, so a PointerUp follows only a
      // PointerDown.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      PointerUp(world, kMousePointer, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      break;
    case SDL_FINGERDOWN: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
      if (fingers_.count(key)) break;
      // Numbers count up from 1 and are not reused when a finger lifts, so a new touch cannot be
      // taken for an earlier one, even if SDL repeats its finger id.
      const int pointer = nextPointer_++;
      fingers_[key] = pointer;
      UsedDevice(world, Device::Pointer);
      PointerDown(world, pointer, FingerPoint(event.tfinger));
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches made up from the mouse were turned away at finger down, so they are not in the map
      // and need no check of their own.
      const auto it = fingers_.find({event.tfinger.touchId, event.tfinger.fingerId});
      if (it == fingers_.end()) break;
      const int pointer = it->second;
      if (event.type == SDL_FINGERMOTION) {
        PointerMove(world, pointer, FingerPoint(event.tfinger));
      } else {
        fingers_.erase(it);
        PointerUp(world, pointer, FingerPoint(event.tfinger));
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(event.window.data1, event.window.data2);
      break;
    case SDL_CONTROLLERDEVICEADDED: PadAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(world, event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: {
      // Indexing creates the entry, so a pad that sends events without having been announced still
      // works and counts as known.
      Pad& pad = pads_[event.caxis.which];
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.axisX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.axisY = event.caxis.value;
      NavigateStick(world, event.caxis.which);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(world, event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

bool IsWindowKey(SDL_Keycode key, Uint16 mod) {
  if (key == SDLK_F11 || key == SDLK_F12) return true;
  return (mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
}

// One enabled joystick not covered by a modal is enough to give the keys to play; a world without
// any joystick always navigates.
bool InputSystem::NavigationActive(const World& world) {
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    const Joystick* joystick = o->GetComponent<Joystick>();
    if (joystick && joystick->Enabled() && !ui::CoveredByModal(*o)) return false;
  }
  return true;
}

void InputSystem::UsedDevice(World& world, Device device) {
  lastDevice_ = device;
  if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>()) ui->SetFocusShown(device != Device::Pointer);
}

bool InputSystem::Captures(bool gamepad, std::string name) {
  if (!capture_) return false;
  // Taken out first: the handler may ask for the next press at once.
  auto handler = std::move(capture_);
  // Emptied before the call, not after it: clearing later would wipe out a capture the handler has
  // just asked for.
  capture_ = nullptr;
  handler(Captured{gamepad, std::move(name)});
  return true;
}

// On false the callback is dropped without being called. A capture that was already waiting is
// replaced.
bool CaptureNextInput(World& world, std::function<void(const Captured&)> onCaptured) {
  InputSystem* input = world.GetSystem<InputSystem>();
  if (!input) return false;
  input->CaptureNext(std::move(onCaptured));
  return true;
}

void CancelCapture(World& world) {
  if (InputSystem* input = world.GetSystem<InputSystem>()) input->CancelCapture();
}

bool Capturing(const World& world) {
  const InputSystem* input = world.GetSystem<InputSystem>();
  return input && input->Capturing();
}

void ForwardEvent(World& world, const SDL_Event& event) {
  if (InputSystem* input = world.GetSystem<InputSystem>()) input->HandleEvent(event);
}

Vec2 InputSystem::FingerPoint(const SDL_TouchFingerEvent& finger) {
  // SDL's renderer rescales fingers to its logical area as (pixel / (size - 1)), so
  // this is the exact inverse and agrees with the mouse to the pixel.
  if (fingerSpace_ == FingerSpace::LogicalArea)
    return {finger.x * (kVirtualWidth - 1.0f), finger.y * (kVirtualHeight - 1.0f)};
  // The finger's own window is the truth when video is up; the last known size
  // serves tests and windows that never reported a resize.
  if (finger.windowID != 0 && SDL_WasInit(SDL_INIT_VIDEO))
    if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID)) {
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window, &w, &h);
      SetWindowSize(w, h);
    }
  return FingerToVirtual({finger.x, finger.y}, windowW_, windowH_);
}

Joystick* InputSystem::JoystickAt(World& world, Vec2 point) const {
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    Joystick* joystick = o->GetComponent<Joystick>();
    const UiRect* rect = o->GetComponent<UiRect>();
    if (!joystick || !joystick->Enabled() || !rect || !rect->Rect().Contains(point)) continue;
    if (ui::CoveredByModal(*o)) continue;
    bool taken = false;
    // A joystick answers to one pointer at a time; a second finger on it is passed over, or
    // reaches another free joystick under the same point.
    for (const auto& [pointer, grab] : grabs_) taken = taken || grab.joystick == o->Id();
    if (!taken) return joystick;
  }
  return nullptr;
}

void InputSystem::PointerDown(World& world, int pointer, Vec2 point) {
  if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>())
    if (ui->PointerDown(world, pointer, point)) return;
  // The origin is where the pointer landed, not the joystick's centre, so touching off-centre
  // gives no push until the pointer moves.
  if (Joystick* joystick = JoystickAt(world, point)) grabs_[pointer] = {joystick->Object().Id(), point, {}};
}

void InputSystem::PointerMove(World& world, int pointer, Vec2 point) {
  const auto it = grabs_.find(pointer);
  if (it == grabs_.end()) {
    if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>()) ui->PointerMove(world, pointer, point);
    return;
  }
  // The grab keeps an id instead of a pointer because the object may have been destroyed since the
  // press.
  const GameObject* object = world.Resolve(it->second.joystick);
  const Joystick* joystick = object ? object->GetComponent<Joystick>() : nullptr;
  if (joystick) it->second.push = DragPush(it->second.origin, point, joystick->radius);
}

void InputSystem::PointerUp(World& world, int pointer, Vec2 point) {
  // Ending a grab does not centre the joystick here; UpdateJoysticks does that later in the same
  // step, once no source engages it.
  if (grabs_.erase(pointer)) return;
  if (ui::UiSystem* ui = world.GetSystem<ui::UiSystem>()) ui->PointerUp(world, pointer, point);
}

// The result says whether any stick key is down, not whether the push is non-zero: opposite keys
// cancel to zero yet still hold the joystick at the centre. Directions (1, 0) and (0, 1) add up to
// a length of about 1.41, which the clamp brings back to 1.
bool InputSystem::KeyPush(Vec2& push) const {
  bool engaged = false;
  push = {};
  for (const auto& [key, direction] : bindings_.stickKeys) {
    // A tap that went down and up within one frame still pushes for that frame.
    if (!held_.count(key) && !pressed_.count(key)) continue;
    engaged = true;
    push = push + direction;
  }
  push = ClampToUnitCircle(push);
  return engaged;
}

void InputSystem::UpdateJoysticks(World& world) {
  Vec2 keys;
  Vec2 pad;
  const bool keysOn = KeyPush(keys);
  const bool padOn = PadPush(pad);
  // Most frames nobody touches the joystick: skip the walk over every object.
  if (!keysOn && !padOn && grabs_.empty() && driven_.empty()) return;
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed()) continue;
    Joystick* joystick = o->GetComponent<Joystick>();
    if (!joystick) continue;
    const ObjectId id = o->Id();
    const Grab* grab = nullptr;
    for (auto it = grabs_.begin(); it != grabs_.end();) {
      if (it->second.joystick == id && (!o->ActiveInHierarchy() || !joystick->Enabled())) {
        // Switching a joystick off ends its drag for good; after it comes back the finger must go
        // down again.
        it = grabs_.erase(it);
        continue;
      }
      if (it->second.joystick == id) grab = &it->second;
      ++it;
    }
    const bool usable = o->ActiveInHierarchy() && joystick->Enabled();
    bool engaged = false;
    Vec2 best;
    const auto consider = [&](bool on, Vec2 push) {
      if (!on) return;
      // Strictly longer wins, so the order of the calls below settles ties: a drag of 0.4, a pad
      // at 1.0 and keys at 1.0 give the pad's push.
      if (!engaged || push.Length() > best.Length()) best = push;
      engaged = true;
    };
    if (usable) {
      consider(grab != nullptr, grab ? grab->push : Vec2{});
      consider(padOn, pad);
      consider(keysOn, keys);
    }
    if (engaged) {
      joystick->SetPush(best);
      driven_.insert(id);
    } else if (driven_.erase(id)) {
      // Runs once, for a joystick pushed earlier and now let go or switched off. One that was not
      // in driven_ is left untouched.
      joystick->SetPush({});
    }
  }
  // Forget joysticks that are gone so their ids do not pile up.
  for (auto it = driven_.begin(); it != driven_.end();) it = world.Resolve(*it) ? std::next(it) : driven_.erase(it);
}

}  // namespace sf::input

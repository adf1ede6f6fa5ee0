#include "platform/input/InputScenario.h"

#include <cmath>
#include <memory>

#include <SDL.h>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/ui/UiScenario.h"

namespace sf::input {

InputSystem& InstallInputSystem(World& world) {
  ui::InstallUiSystem(world);
  if (InputSystem* existing = world.GetSystem<InputSystem>()) return *existing;
  return world.AddSystem(std::make_unique<InputSystem>());
}

namespace scenario {

std::string Stick(World& world, float horizontal, float vertical) {
  if (!(std::fabs(horizontal) <= 1.0f) || !(std::fabs(vertical) <= 1.0f))
    return "stick: axes must lie in -1..1, got " + std::to_string(horizontal) + " " + std::to_string(vertical);
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    if (Joystick* joystick = o->GetComponent<Joystick>()) {
      joystick->SetAxes(horizontal, vertical);
      return {};
    }
  }
  return "stick: no active on-screen joystick in the scene";
}

std::string Key(World& world, std::string_view name, std::string_view action) {
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) return "key: unknown key name '" + std::string(name) + "'";
  const bool down = action == "down" || action == "tap";
  const bool up = action == "up" || action == "tap";
  if (!down && !up) return "key: expected down, up or tap, got '" + std::string(action) + "'";
  InputSystem& input = InstallInputSystem(world);
  SDL_Event event{};
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  if (down) {
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    input.HandleEvent(event);
  }
  if (up) {
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    input.HandleEvent(event);
  }
  return {};
}

bool Handles(const std::vector<std::string>& words) {
  return !words.empty() && (words[0] == "stick" || words[0] == "key");
}

std::string Run(World& world, const std::vector<std::string>& words) {
  if (!Handles(words)) return "not an input command";
  if (words[0] == "stick") {
    if (words.size() != 3) return "stick: expected 'stick H V'";
    float h = 0.0f;
    float v = 0.0f;
    if (!ui::scenario::ParseNumber(words[1], h)) return "stick: '" + words[1] + "' is not a number";
    if (!ui::scenario::ParseNumber(words[2], v)) return "stick: '" + words[2] + "' is not a number";
    return Stick(world, h, v);
  }
  if (words.size() != 3) return "key: expected 'key NAME down|up|tap'";
  return Key(world, words[1], words[2]);
}

}  // namespace scenario
}  // namespace sf::input

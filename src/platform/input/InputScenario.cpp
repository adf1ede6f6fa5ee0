/*
 * Lets scenario lines drive the input: "stick" sets the on-screen joystick directly, while "key"
 * and "pad" build SDL events and pass them to the InputSystem's own event handler. Run puts each
 * line through Check before it dispatches it. Throughout, an empty string means success and other
 * text is the error.
 */
#include "platform/input/InputScenario.h"

#include <cmath>
#include <memory>

#include <SDL.h>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/Registration.h"
#include "platform/scenario/Commands.h"
#include "platform/ui/UiScenario.h"

namespace sf::input {

namespace scenario {

std::string Stick(World& world, float horizontal, float vertical) {
  // Written as a negation so that NaN is refused too.
  if (!(std::fabs(horizontal) <= 1.0f) || !(std::fabs(vertical) <= 1.0f))
    return "stick: axes must lie in -1..1, got " + std::to_string(horizontal) + " " + std::to_string(vertical);
  for (const auto& o : world.Objects()) {
    // Destroyed and inactive objects are passed over, and the first joystick left takes the axes;
    // later ones are untouched.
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
  // "tap" sets both flags, so its down and up are handled one after the other within this call,
  // with no world update in between.
  const bool down = action == "down" || action == "tap";
  const bool up = action == "up" || action == "tap";
  if (!down && !up) return "key: expected down, up or tap, got '" + std::string(action) + "'";
  // Reached only after both words have been accepted, so a rejected command leaves the world's
  // input alone.
  InputSystem& input = Install(world);
  // Zeroed, so the key carries no modifiers: a Tab sent this way comes without Shift.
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

std::string Pad(World& world, std::string_view name, std::string_view action) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return "pad: unknown gamepad button '" + std::string(name) + "'";
  const bool down = action == "down" || action == "tap";
  const bool up = action == "up" || action == "tap";
  if (!down && !up) return "pad: expected down, up or tap, got '" + std::string(action) + "'";
  InputSystem& input = Install(world);
  SDL_Event event{};
  // The events carry a fixed id of their own, and no controller is opened for it here. Down and up
  // must share it, because a release is matched to its press by device and button.
  event.cbutton.which = kScenarioPad;
  // The event field is unsigned and 8 bits wide; the invalid button, -1, has been turned away
  // above.
  event.cbutton.button = static_cast<Uint8>(button);
  if (down) {
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.state = SDL_PRESSED;
    input.HandleEvent(event);
  }
  if (up) {
    event.type = SDL_CONTROLLERBUTTONUP;
    event.cbutton.state = SDL_RELEASED;
    input.HandleEvent(event);
  }
  return {};
}

// The usage lines for the words that Handles accepts; a new command needs an entry here and a
// branch in Handles, Check and Run.
const std::vector<ui::scenario::CommandInfo>& Commands() {
  static const std::vector<ui::scenario::CommandInfo> commands = {
      {"stick", "stick H V"},
      {"key", "key NAME down|up|tap"},
      {"pad", "pad BUTTON down|up|tap"},
  };
  return commands;
}

bool Handles(const std::vector<std::string>& words) {
  return !words.empty() && (words[0] == "stick" || words[0] == "key" || words[0] == "pad");
}

// Looks at the words alone and needs no world, so it cannot tell whether a joystick is present;
// Stick reports that when the line runs.
std::string Check(const std::vector<std::string>& words) {
  if (!Handles(words)) return "not an input command";
  if (words[0] == "stick") {
    if (words.size() != 3) return "stick: wrong number of words";
    for (std::size_t i = 1; i < 3; ++i) {
      const auto axis = ::sf::scenario::ParseFloat(words[i]);
      if (!axis) return "stick: '" + words[i] + "' is not a number";
      if (std::fabs(*axis) > 1.0f) return "stick: '" + words[i] + "' is outside -1..1";
    }
    return {};
  }
  if (words[0] == "pad") {
    if (words.size() != 3) return "pad: wrong number of words";
    if (SDL_GameControllerGetButtonFromString(words[1].c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
      return "pad: unknown gamepad button '" + words[1] + "'";
    if (words[2] != "down" && words[2] != "up" && words[2] != "tap")
      return "pad: expected down, up or tap, got '" + words[2] + "'";
    return {};
  }
  if (words.size() != 3) return "key: wrong number of words";
  if (SDL_GetKeyFromName(words[1].c_str()) == SDLK_UNKNOWN) return "key: unknown key name '" + words[1] + "'";
  if (words[2] != "down" && words[2] != "up" && words[2] != "tap")
    return "key: expected down, up or tap, got '" + words[2] + "'";
  return {};
}

// Malformed means the line itself is wrong, Aborted that a well-formed line could not be carried
// out. "stick 0.5 2" is malformed, while "stick 0.5 0" in a scene without a joystick is aborted.
ui::scenario::Outcome Run(World& world, const std::vector<std::string>& words) {
  using Kind = ui::scenario::Outcome::Kind;
  if (std::string problem = Check(words); !problem.empty()) return {Kind::Malformed, std::move(problem)};
  std::string error;
  if (words[0] == "stick") {
    // Dereferencing without a test is sound because Check has already parsed both words.
    error = Stick(world, *::sf::scenario::ParseFloat(words[1]), *::sf::scenario::ParseFloat(words[2]));
  } else if (words[0] == "pad") {
    error = Pad(world, words[1], words[2]);
  } else {
    error = Key(world, words[1], words[2]);
  }
  if (error.empty()) return {};
  return {Kind::Aborted, std::move(error)};
}

void RegisterCommands() { ::sf::scenario::AddLineCommands(Commands(), &Check, &Run); }

}  // namespace scenario
}  // namespace sf::input

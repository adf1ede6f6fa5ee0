/*
 * Holds the tables that turn SDL keys and gamepad buttons into joystick pushes and named actions,
 * and the maths that turns sticks, drags and touches into one frame of reference. A direction is
 * stored as a push vector in the stick tables and other actions as entries in a map; DirectionOf
 * decides which side a name belongs to, for lookups and rebinding alike. BindingsFromNames starts
 * from Defaults and lets Rebind overwrite the actions that the settings mention. The list matchers
 * share SplitNames, so a comma-separated list is read the same way everywhere.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/UiRect.h"

namespace sf::input {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char can hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

InputBindings InputBindings::Defaults() {
  InputBindings b;
  // These pushes must equal DirectionOf's vectors exactly, since BoundTo and Rebind compare them
  // with ==. A diagonal entry would be found under no direction name and would survive every
  // rebinding.
  b.stickKeys = {
      {SDLK_RIGHT, {1, 0}}, {SDLK_d, {1, 0}}, {SDLK_LEFT, {-1, 0}}, {SDLK_a, {-1, 0}},
      {SDLK_UP, {0, 1}},    {SDLK_w, {0, 1}}, {SDLK_DOWN, {0, -1}}, {SDLK_s, {0, -1}},
  };
  b.stickPadButtons = {
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 1}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}},
  };
  // The names here also settle which button actions exist: Rebind reports a name missing from the
  // map as unknown instead of adding it.
  b.actionKeys = {{"jump", {SDLK_SPACE}}, {"attack", {SDLK_j, SDLK_RETURN}}, {"pause", {SDLK_ESCAPE}}};
  b.actionPadButtons = {{"jump", {SDL_CONTROLLER_BUTTON_A}},
                        {"attack", {SDL_CONTROLLER_BUTTON_X}},
                        {"pause", {SDL_CONTROLLER_BUTTON_START}}};
  b.padButtonNames = {
      {"a", SDL_CONTROLLER_BUTTON_A},         {"b", SDL_CONTROLLER_BUTTON_B},
      {"x", SDL_CONTROLLER_BUTTON_X},         {"y", SDL_CONTROLLER_BUTTON_Y},
      {"start", SDL_CONTROLLER_BUTTON_START}, {"back", SDL_CONTROLLER_BUTTON_BACK},
  };
  return b;
}

std::optional<SDL_GameControllerButton> InputBindings::PadButton(std::string_view name) const {
  for (const auto& [n, button] : padButtonNames)
    if (SameIgnoringCase(n, name)) return button;
  return std::nullopt;
}

namespace {

std::optional<Vec2> DirectionOf(std::string_view action);

// Directions are tested first, so a map entry named "up" would never be read. With the defaults
// "right" collects SDLK_RIGHT and SDLK_d in table order, "jump" copies its map entry, and an
// unknown action gives an empty list.
template <class Code>
std::vector<Code> BoundTo(std::string_view action, const std::vector<std::pair<Code, Vec2>>& stick,
                          const std::map<std::string, std::vector<Code>, std::less<>>& buttons) {
  std::vector<Code> codes;
  if (const std::optional<Vec2> direction = DirectionOf(action)) {
    for (const auto& [code, push] : stick)
      if (push == *direction) codes.push_back(code);
  } else if (const auto it = buttons.find(action); it != buttons.end()) {
    codes = it->second;
  }
  return codes;
}

}  // namespace

std::vector<SDL_Keycode> InputBindings::KeysOf(std::string_view action) const {
  return BoundTo(action, stickKeys, actionKeys);
}

std::vector<SDL_GameControllerButton> InputBindings::PadButtonsOf(std::string_view action) const {
  return BoundTo(action, stickPadButtons, actionPadButtons);
}

// For "jump, up" and W, jump yields only Space, then up yields Up and W, so the second action
// matches. An empty list matches nothing.
bool InputBindings::ActionsHaveKey(std::string_view actions, SDL_Keycode key) const {
  for (const std::string_view action : SplitNames(actions)) {
    const std::vector<SDL_Keycode> keys = KeysOf(action);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
  }
  return false;
}

bool InputBindings::ActionsHavePadButton(std::string_view actions, int button) const {
  for (const std::string_view action : SplitNames(actions))
    for (const SDL_GameControllerButton bound : PadButtonsOf(action))
      if (static_cast<int>(bound) == button) return true;
  return false;
}

namespace {

std::optional<Vec2> DirectionOf(std::string_view action) {
  if (action == "right") return Vec2{1, 0};
  if (action == "left") return Vec2{-1, 0};
  if (action == "up") return Vec2{0, 1};
  if (action == "down") return Vec2{0, -1};
  return std::nullopt;
}

// Rebinds one device's pair of tables. Each action is emptied before its names are added, so
// {"right": {"L"}} drops both Right and D and leaves L alone, and an action with an empty list
// ends up bound to nothing.
template <class Code, class Lookup>
void Rebind(std::vector<std::pair<Code, Vec2>>& table, std::map<std::string, std::vector<Code>, std::less<>>& buttons,
            const std::map<std::string, std::vector<std::string>>& actions, Lookup lookup,
            const char* kind, std::vector<std::string>& unknown) {
  for (const auto& [action, names] : actions) {
    const std::optional<Vec2> direction = DirectionOf(action);
    const auto button = buttons.find(action);
    if (!direction && button == buttons.end()) {
      unknown.push_back(std::string(kind) + " action \"" + action + "\"");
      continue;
    }
    if (direction) std::erase_if(table, [&](const auto& entry) { return entry.second == *direction; });
    else button->second.clear();
    for (const std::string& name : names) {
      const std::optional<Code> code = lookup(name);
      // One bad name is reported and skipped while the rest of the action's names are still bound.
      if (!code) unknown.push_back(std::string(kind) + " \"" + name + "\" for " + action);
      else if (direction) table.emplace_back(*code, *direction);
      else button->second.push_back(*code);
    }
  }
}

}  // namespace

// Messages are appended to `unknown` without clearing it first, keys before gamepad. Actions
// absent from the settings keep their defaults, as do the dead zone and padButtonNames.
InputBindings BindingsFromNames(const std::map<std::string, std::vector<std::string>>& keys,
                                const std::map<std::string, std::vector<std::string>>& gamepad,
                                std::vector<std::string>& unknown) {
  InputBindings b = InputBindings::Defaults();
  Rebind(
      b.stickKeys, b.actionKeys, keys,
      [](const std::string& name) -> std::optional<SDL_Keycode> {
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        return key == SDLK_UNKNOWN ? std::nullopt : std::optional<SDL_Keycode>(key);
      },
      "key", unknown);
  Rebind(
      b.stickPadButtons, b.actionPadButtons, gamepad,
      [](const std::string& name) -> std::optional<SDL_GameControllerButton> {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        return button == SDL_CONTROLLER_BUTTON_INVALID ? std::nullopt
                                                       : std::optional<SDL_GameControllerButton>(button);
      },
      "gamepad button", unknown);
  return b;
}

Vec2 ClampToUnitCircle(Vec2 v) {
  // Non-finite parts go first: a NaN length compares false with 1 and would slip through the clamp
  // below.
  if (!std::isfinite(v.x)) v.x = 0.0f;
  if (!std::isfinite(v.y)) v.y = 0.0f;
  const float length = v.Length();
  return length > 1.0f ? v * (1.0f / length) : v;
}

Vec2 StickPush(Sint16 axisX, Sint16 axisY, float deadZone) {
  // SDL's axes are asymmetric (-32768..32767); dividing by the positive end and
  // clamping makes both full deflections read exactly 1.
  const float x = std::clamp(static_cast<float>(axisX) / 32767.0f, -1.0f, 1.0f);
  const float y = -std::clamp(static_cast<float>(axisY) / 32767.0f, -1.0f, 1.0f);
  const float length = std::sqrt(x * x + y * y);
  // The 0.99 ceiling keeps the divisor 1 - deadZone above zero.
  deadZone = std::clamp(deadZone, 0.0f, 0.99f);
  // With a dead zone of 0 this also catches a centred stick, which would otherwise divide by a
  // zero length.
  if (length <= deadZone) return {};
  // The dead zone is round and the direction is kept. At half travel along one axis with 0.15,
  // (0.5 - 0.15) / 0.85 gives about 0.41. A corner can measure up to 1.41, hence the cap at 1.
  const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
  return Vec2{x, y} * (scaled / length);
}

Vec2 DragPush(Vec2 origin, Vec2 finger, float radius) {
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(radius > 0.0f)) return {};
  const Vec2 d = finger - origin;
  // A drag of 30 right and 40 up on screen (d = 30, -40) with radius 50 gives (0.6, 0.8).
  return ClampToUnitCircle({d.x / radius, -d.y / radius});
}

Vec2 FingerToVirtual(Vec2 normalized, float windowW, float windowH) {
  windowW = std::max(windowW, 1.0f);
  windowH = std::max(windowH, 1.0f);
  // The smaller ratio fits the whole virtual screen, and the spare room is split into two equal
  // bars. In a window of virtual height but twice the virtual width, scale is 1 and the left bar
  // is half a virtual width, so normalized.x of 0.25 lands on 0.
  const float scale = std::min(windowW / kVirtualWidth, windowH / kVirtualHeight);
  const float left = (windowW - kVirtualWidth * scale) * 0.5f;
  const float top = (windowH - kVirtualHeight * scale) * 0.5f;
  return {(normalized.x * windowW - left) / scale, (normalized.y * windowH - top) / scale};
}

// The views point into the caller's text, which must outlive them. Only spaces are trimmed, and
// entries left empty, as in "a,,b", are dropped.
std::vector<std::string_view> SplitNames(std::string_view names) {
  std::vector<std::string_view> out;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) out.push_back(name);
    // Must come before the removal below: npos + 1 wraps to 0, nothing would be removed and the
    // loop would never end.
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return out;
}

bool KeyNamed(std::string_view names, SDL_Keycode key) {
  // Unknown names resolve to SDLK_UNKNOWN too, so without this check a misspelt name would match
  // an unknown key.
  if (key == SDLK_UNKNOWN) return false;
  for (const std::string_view name : SplitNames(names))
    // SDL_GetKeyFromName ignores case and needs no SDL_Init.
    if (SDL_GetKeyFromName(std::string(name).c_str()) == key) return true;
  return false;
}

bool PadButtonNamed(const InputBindings& bindings, std::string_view names, int button) {
  for (const std::string_view name : SplitNames(names))
    if (const auto named = bindings.PadButton(name); named && static_cast<int>(*named) == button) return true;
  return false;
}

}  // namespace sf::input

/*
 * Decides whether a key or gamepad button may work an action, and words both the refusal and the
 * name shown to the player. Names go through CodeOf first, so the rules compare SDL codes rather
 * than spellings. BindingRefusal judges one name against a whole table, and BindingsProblem
 * applies it to both tables of the settings, stopping at the first refusal. Nothing is stored
 * between calls.
 */
#include "platform/input/ActionBindings.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

namespace sf::input {

namespace {

// A key or gamepad button as one number, so that two spellings of one key compare
// equal; -1 for a name that is neither.
int CodeOf(bool gamepad, std::string_view name) {
  // SDL needs a null-terminated string, which a string_view does not promise.
  const std::string text(name);
  if (gamepad) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
    // Invalid must be -1 here because 0 is a real button, A. For keys SDL's unknown is 0, so it is
    // mapped to -1 to give both kinds one failure value.
    return button == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(button);
  }
  const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
  return key == SDLK_UNKNOWN ? -1 : static_cast<int>(key);
}

bool Among(int code, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// What a binding of `action` does, for "X already ...".
std::string Doing(std::string_view action) {
  if (IsDirectionAction(action)) return "moves " + std::string(action);
  if (action == "jump") return "jumps";
  if (action == "attack") return "attacks";
  if (action == "pause") return "pauses";
  // Fallback wording for an action added to kBindableActions without a phrase of its own above.
  return "works " + std::string(action);
}

std::string Capitalised(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for negative char values other than
  // EOF.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

bool IsBindableAction(std::string_view action) {
  return std::find(std::begin(kBindableActions), std::end(kBindableActions), action) != std::end(kBindableActions);
}

bool IsDirectionAction(std::string_view action) {
  return action == "left" || action == "right" || action == "up" || action == "down";
}

std::string BindingRefusal(const settings::BindingTable& table, bool gamepad, std::string_view action,
                           std::string_view name) {
  const int code = CodeOf(gamepad, name);
  const std::string shown(name);
  if (code < 0) return shown + (gamepad ? " is not a gamepad button" : " is not a key");
  // Some refusals depend on the action: Space is refused for left but passes here for jump, and
  // Escape passes only for pause.
  const bool kept =
      gamepad ? Among(code, {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE}) ||
                    (IsDirectionAction(action) && Among(code, {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}))
              : (code == SDLK_ESCAPE && action != "pause") || Among(code, {SDLK_TAB, SDLK_F11, SDLK_F12}) ||
                    (IsDirectionAction(action) && Among(code, {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE}));
  if (kept) return shown + " is kept for the menus";
  for (const std::string_view other : kBindableActions) {
    // The action's own names are skipped, so a binding already in the table does not clash with
    // itself, and listing one key twice under the same action is not refused.
    if (other == action) continue;
    const auto it = table.find(std::string(other));
    if (it == table.end()) continue;
    for (const std::string& bound : it->second)
      if (CodeOf(gamepad, bound) == code) return shown + " already " + Doing(other);
  }
  return {};
}

std::string BindingsProblem(const settings::Settings& settings) {
  // Keys are checked before gamepad buttons, so a problem in the keys hides any in the gamepad
  // table until it is solved.
  for (const bool gamepad : {false, true}) {
    const settings::BindingTable& table = gamepad ? settings.gamepad : settings.keys;
    for (const auto& [action, names] : table) {
      if (!IsBindableAction(action)) continue;
      for (const std::string& name : names)
        if (const std::string refusal = BindingRefusal(table, gamepad, action, name); !refusal.empty())
          return std::string(gamepad ? "gamepad." : "keys.") + action + ": " + refusal;
    }
  }
  return {};
}

std::string ShownName(bool gamepad, std::string_view name) {
  const int code = CodeOf(gamepad, name);
  if (!gamepad) {
    switch (code) {
      case SDLK_ESCAPE: return "Esc";
      case SDLK_RETURN: return "Enter";
      // An unknown name is shown just as it was written.
      case -1: return std::string(name);
      default: return SDL_GetKeyName(static_cast<SDL_Keycode>(code));
    }
  }
  switch (code) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad right";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
    // Reading name[0] is fine because an empty name has no button code and so cannot reach this
    // case; "a" is shown as "A".
    case SDL_CONTROLLER_BUTTON_Y: return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    case -1: return std::string(name);
    // The remaining buttons use SDL's own lower-case name with its first letter raised, so "start"
    // becomes "Start".
    default: return Capitalised(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code)));
  }
}

}  // namespace sf::input

/*
 * Keeps a label showing the controls for the device used last. Start notes the game time, and
 * Update rewrites the label with the text that Current picks and Expanded fills in, so a rebinding
 * or a change of device shows at the next update.
 */
#include "platform/input/InputHint.h"

#include <algorithm>
#include <vector>

#include "platform/input/ActionBindings.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Widgets.h"

namespace sf {

void InputHint::Describe(TypeBuilder<InputHint>& t) {
  t.Field("keyboard", &InputHint::keyboard)
      .Field("gamepad", &InputHint::gamepad)
      .Field("touch", &InputHint::touch)
      .Field("seconds", &InputHint::seconds);
}

void InputHint::Start() { shownAt_ = GetWorld().Time().time; }

namespace {

// "A", "A or B", "A, B or C".
std::string Listed(const std::vector<std::string>& names) {
  if (names.empty()) return "-";
  std::string text = names.front();
  for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

}  // namespace

std::string InputHint::Expanded(const World& world, const std::string& text, bool gamepad) {
  const input::InputSystem* input = world.GetSystem<input::InputSystem>();
  // Stands in for a world without an InputSystem, so hints still name the default bindings; built
  // once, on first use.
  static const input::InputBindings defaults = input::InputBindings::Defaults();
  const input::InputBindings& bindings = input ? input->Bindings() : defaults;
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
    // A brace that is never closed is copied out with the rest of the text as it stands.
    if (close == std::string::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    std::vector<std::string> names;
    // Keeps first-seen order and drops repeats: with the defaults, "{up,W}" names W once although
    // both words lead to it.
    const auto add = [&names](std::string name) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    };
    for (const std::string_view word : input::SplitNames(std::string_view(text).substr(open + 1, close - open - 1))) {
      if (!input::IsBindableAction(word)) {
        add(input::ShownName(gamepad, word));
      } else if (gamepad) {
        for (const SDL_GameControllerButton b : bindings.PadButtonsOf(word))
          if (const char* name = SDL_GameControllerGetStringForButton(b)) add(input::ShownName(true, name));
      } else {
        for (const SDL_Keycode k : bindings.KeysOf(word)) add(input::ShownName(false, SDL_GetKeyName(k)));
      }
    }
    // Braces that yield no name, "{}" included, become "-".
    out += Listed(names);
    at = close + 1;
  }
  return out;
}

std::string InputHint::Current() const {
  const input::InputSystem* input = GetWorld().GetSystem<input::InputSystem>();
  const auto device = input ? input->LastDevice() : input::InputSystem::Device::None;
  switch (device) {
    case input::InputSystem::Device::Gamepad: return Expanded(GetWorld(), gamepad, true);
    case input::InputSystem::Device::Pointer: return Expanded(GetWorld(), touch, false);
    // Covers the keyboard and the case where no device has been used yet.
    default: return Expanded(GetWorld(), keyboard, false);
  }
}

void InputHint::Update() {
  Label* label = Object().GetComponent<Label>();
  if (!label) return;
  // With `seconds` at 5 and a start at 12, the label goes blank once the time reaches 17. The
  // blank is written on every update, so text set elsewhere does not last.
  const bool over = seconds > 0.0f && GetWorld().Time().time - shownAt_ >= seconds;
  label->text = over ? "" : Current();
}

}  // namespace sf

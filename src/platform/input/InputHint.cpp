#include "platform/input/InputHint.h"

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

std::string InputHint::Current() const {
  const input::InputSystem* input = GetWorld().GetSystem<input::InputSystem>();
  const auto device = input ? input->LastDevice() : input::InputSystem::Device::None;
  switch (device) {
    case input::InputSystem::Device::Gamepad: return gamepad;
    case input::InputSystem::Device::Pointer: return touch;
    default: return keyboard;
  }
}

void InputHint::Update() {
  Label* label = Object().GetComponent<Label>();
  if (!label) return;
  const bool over = seconds > 0.0f && GetWorld().Time().time - shownAt_ >= seconds;
  label->text = over ? "" : Current();
}

}  // namespace sf

/*
 * Looks up a scene's joystick and bound buttons once, then works them by object id. Find has to
 * succeed before Hold and Press are of use; both resolve the stored ids on each call, so an object
 * destroyed since then is simply not found.
 */
#include "platform/input/VirtualPad.h"

#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace sf {

bool VirtualPad::Find(World& world, std::string_view component, const std::vector<std::string>& methods) {
  stick_ = 0;
  buttons_.clear();
  for (const std::string& method : methods) buttons_.push_back({method, 0});
  for (const auto& object : world.Objects()) {
    if (object->IsDestroyed()) continue;
    if (!stick_ && object->GetComponent<Joystick>()) stick_ = object->Id();
    // Only destruction is checked, so buttons that are switched off match too. The first match in
    // object order wins, and one button fills every entry naming its method.
    if (auto* button = object->GetComponent<Button>())
      for (Bound& bound : buttons_)
        if (!bound.button && button->component == component && button->method == bound.method)
          bound.button = object->Id();
  }
  if (!stick_) return false;
  for (const Bound& bound : buttons_)
    if (!bound.button) return false;
  return true;
}

void VirtualPad::Hold(World& world, float horizontal, float vertical) const {
  if (GameObject* stick = world.Resolve(stick_))
    if (auto* joystick = stick->GetComponent<Joystick>()) joystick->SetAxes(horizontal, vertical);
}

bool VirtualPad::Press(World& world, std::string_view method) const {
  for (const Bound& bound : buttons_) {
    if (bound.method != method) continue;
    GameObject* object = world.Resolve(bound.button);
    auto* button = object ? object->GetComponent<Button>() : nullptr;
    auto* ui = world.GetSystem<ui::UiSystem>();
    if (!button || !ui) return false;
    ui->QueuePress(*button);
    return true;
  }
  return false;
}

}  // namespace sf

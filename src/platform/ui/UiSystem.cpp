#include "platform/ui/UiSystem.h"

#include "platform/core/Log.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

namespace {

bool Inside(const Button& button, Vec2 point) {
  const UiRect* rect = button.Object().GetComponent<UiRect>();
  return rect && rect->Rect().Contains(point);
}

}  // namespace

Button* UiSystem::Live(const World& world, ObjectId object, Button* button) {
  GameObject* o = world.Resolve(object);
  if (!o) return nullptr;
  for (const auto& c : o->Components())
    if (c.get() == button) return button;
  return nullptr;
}

bool UiSystem::PointerDown(World& world, int pointer, Vec2 point) {
  PointerCancel(world, pointer);
  Button* button = ButtonAt(world, point);
  if (!button) return false;
  button->held = true;
  captures_[pointer] = {button->Object().Id(), button, std::nullopt};
  return true;
}

void UiSystem::PointerMove(World& world, int pointer, Vec2 point) {
  const auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  Button* button = Live(world, it->second.object, it->second.button);
  if (!button) {
    captures_.erase(it);
    return;
  }
  button->held = Inside(*button, point) && CanTakePress(*button);
}

void UiSystem::PointerUp(World& world, int pointer, Vec2 point) {
  const auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  Button* button = Live(world, it->second.object, it->second.button);
  captures_.erase(it);
  if (!button) return;
  button->held = false;
  if (Inside(*button, point) && CanTakePress(*button)) QueuePress(*button);
}

void UiSystem::PointerCancel(World& world, int pointer) {
  const auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  if (Button* button = Live(world, it->second.object, it->second.button)) button->held = false;
  captures_.erase(it);
}

void UiSystem::QueuePress(Button& button, std::optional<Value> argument) {
  queue_.push_back({button.Object().Id(), &button, std::move(argument)});
}

void UiSystem::OnButtons(World& world) {
  std::vector<Entry> presses;
  presses.swap(queue_);
  for (Entry& entry : presses) {
    Button* button = Live(world, entry.object, entry.button);
    if (!button) continue;
    if (!CanTakePress(*button)) {
      log::Info("press of button '" + PathOf(button->Object()) + "' dropped: no longer reachable");
      continue;
    }
    RunBinding(*button, entry.argument);
  }
}

}  // namespace sf::ui

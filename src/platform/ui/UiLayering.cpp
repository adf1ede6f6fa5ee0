/*
 * Decides which UI object lies on top and whether a modal panel keeps a button from being pressed.
 * Draw order is a key of (order, place) pairs from the root down; the modal check and the search
 * for the topmost button both compare such keys. Callers testing many buttons can collect the
 * modals once with ShownModals and pass them in.
 */
#include "platform/ui/UiLayering.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

DrawKey DrawKeyOf(const GameObject& object) {
  DrawKey key;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    const UiRect* rect = o->GetComponent<UiRect>();
    const int order = rect ? rect->order : 0;
    // A root has no siblings to be counted among, so its id settles ties in order; a child uses
    // its index under the parent.
    std::uint64_t place = o->Id();
    if (const GameObject* parent = o->Parent()) {
      const auto& siblings = parent->Children();
      place = static_cast<std::uint64_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin());
    }
    key.emplace_back(order, place);
  }
  // Pairs were gathered from the object upwards, but the root's must weigh most. A parent's key is
  // then a prefix of its child's and compares smaller, so (0,5) lies below (0,5),(0,0).
  std::reverse(key.begin(), key.end());
  return key;
}

bool IsWithin(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}

std::vector<const GameObject*> ShownModals(const World& world) {
  std::vector<const GameObject*> modals;
  for (const auto& candidate : world.Objects()) {
    // The panel first: few objects have one, and the active flag walks the parents.
    const Panel* panel = candidate->GetComponent<Panel>();
    if (!panel || !panel->modal || !panel->Enabled()) continue;
    if (candidate->IsDestroyed() || !candidate->ActiveInHierarchy()) continue;
    modals.push_back(candidate.get());
  }
  return modals;
}

const GameObject* CoveringModal(const GameObject& object, const std::vector<const GameObject*>& modals) {
  DrawKey own;
  bool ownKnown = false;
  for (const GameObject* candidate : modals) {
    // A modal blocks neither itself nor its own contents, although those have greater or equal
    // keys.
    if (IsWithin(object, *candidate)) continue;
    if (!ownKnown) {
      own = DrawKeyOf(object);
      ownKnown = true;
    }
    if (DrawKeyOf(*candidate) > own) return candidate;
  }
  return nullptr;
}

const GameObject* CoveringModal(const GameObject& object) {
  return CoveringModal(object, ShownModals(object.GetWorld()));
}

bool CanTakePress(const Button& button, const std::vector<const GameObject*>& modals) {
  const GameObject& object = button.Object();
  return button.Enabled() && button.interactable && !object.IsDestroyed() && object.ActiveInHierarchy() &&
         !CoveringModal(object, modals);
}

bool CanTakePress(const Button& button) { return CanTakePress(button, ShownModals(button.Object().GetWorld())); }

Button* TopmostButton(const World& world, const std::function<bool(const Button&)>& match) {
  Button* best = nullptr;
  DrawKey bestKey;
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed()) continue;
    Button* button = o->GetComponent<Button>();
    // The match goes before CanTakePress, because that overload scans the whole world for modals
    // on each call.
    if (!button || !match(*button) || !CanTakePress(*button)) continue;
    DrawKey key = DrawKeyOf(*o);
    if (!best || key > bestKey) {
      best = button;
      bestKey = std::move(key);
    }
  }
  return best;
}

Button* ButtonAt(const World& world, Vec2 point) {
  return TopmostButton(world, [point](const Button& button) {
    const UiRect* rect = button.Object().GetComponent<UiRect>();
    return rect && rect->Rect().Contains(point);
  });
}

}  // namespace sf::ui

/*
 * Turns pointer events and focus commands into queued button presses and runs them in the button
 * step. A pointer that goes down on a button is kept in captures_ until it goes up or is
 * cancelled; a valid release moves on to queue_, which OnButtons empties. Captures and queued
 * presses can outlive their button, so both hold the object's id beside the pointer and go through
 * Live before use. Focus is held as an object id and worked out again by RefreshFocus, which also
 * remembers it per topmost modal panel.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/ui/Registration.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

// Calling this repeatedly is fine: a world that already has a UiSystem gets that one back, with
// its queue and focus intact.
UiSystem& Install(World& world) {
  if (UiSystem* existing = world.GetSystem<UiSystem>()) return *existing;
  return world.AddSystem(std::make_unique<UiSystem>());
}

namespace {

// A button whose object has no UiRect contains no point.
bool Inside(const Button& button, Vec2 point) {
  const UiRect* rect = button.Object().GetComponent<UiRect>();
  return rect && rect->Rect().Contains(point);
}

}  // namespace

// Compares addresses without dereferencing `button`, which may already be destroyed; keep it that
// way.
Button* UiSystem::Live(const World& world, ObjectId object, Button* button) {
  GameObject* o = world.Resolve(object);
  if (!o) return nullptr;
  for (const auto& c : o->Components())
    if (c.get() == button) return button;
  return nullptr;
}

bool UiSystem::PointerDown(World& world, int pointer, Vec2 point) {
  // A second down for the same id without an up between them would otherwise leave the earlier
  // button marked as held.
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
  // The capture survives leaving the button, so sliding out clears `held` and sliding back in sets
  // it again.
  button->held = Inside(*button, point) && CanTakePress(*button);
}

void UiSystem::PointerUp(World& world, int pointer, Vec2 point) {
  const auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  Button* button = Live(world, it->second.object, it->second.button);
  // The capture ends here whether or not a press follows, so a release outside the button simply
  // lets go of it.
  captures_.erase(it);
  if (!button) return;
  button->held = false;
  if (Inside(*button, point) && CanTakePress(*button)) {
    SetFocus(*button);
    QueuePress(*button);
  }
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
  // Runs ahead of the presses, so this call cannot pick up a toast that one of them queues.
  ShowQueuedToasts(world);
  std::vector<Entry> presses;
  // Swapping leaves queue_ empty, so a binding that queues another press adds it for the next step
  // and does not disturb the loop.
  presses.swap(queue_);
  for (Entry& entry : presses) {
    // Checked per entry, not once up front: if the first of two presses opens a modal panel over
    // the second button, the second is dropped.
    Button* button = Live(world, entry.object, entry.button);
    if (!button) continue;
    if (!CanTakePress(*button)) {
      log::Info("press of button '" + PathOf(button->Object()) + "' dropped: no longer reachable");
      continue;
    }
    RunBinding(*button, entry.argument);
  }
  RefreshFocus(world);
}

namespace {

/// The topmost of the modal panels shown, whose buttons are the only ones reachable
/// (0: none).
ObjectId ModalScope(const std::vector<const GameObject*>& shown) {
  const GameObject* top = nullptr;
  DrawKey topKey;
  for (const GameObject* o : shown) {
    DrawKey key = DrawKeyOf(*o);
    // Keys compare step by step, order before place: (0,1),(5,0) beats (0,1),(2,9). A nested
    // panel's key extends its ancestor's, so it beats it too.
    if (!top || key > topKey) {
      top = o;
      topKey = std::move(key);
    }
  }
  return top ? top->Id() : 0;
}

Button* ButtonOf(const World& world, ObjectId id) {
  GameObject* o = id ? world.Resolve(id) : nullptr;
  return o ? o->GetComponent<Button>() : nullptr;
}

bool Contains(const std::vector<Button*>& buttons, const Button* button) {
  return button && std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

/// The button among `buttons` that shows `panel` (or an object holding it): where the
/// focus goes when that panel closes and nothing was focused under it before (a panel
/// that came up by itself as the scene started).
Button* OpenerOf(const std::vector<Button*>& buttons, const GameObject* panel) {
  if (!panel) return nullptr;
  for (Button* b : buttons)
    for (const GameObject* shown : b->show)
      for (const GameObject* o = panel; o; o = o->Parent())
        if (o == shown) return b;
  return nullptr;
}

}  // namespace

const UiSystem::Index& UiSystem::IndexOf(const World& world) {
  // The cached pointers hold just as long as the change count matches, so ask again after anything
  // that may add or remove objects.
  if (index_.world == &world && index_.changes == world.ObjectChanges()) return index_;
  index_.world = &world;
  index_.changes = world.ObjectChanges();
  index_.buttons.clear();
  index_.panels.clear();
  for (const auto& o : world.Objects()) {
    if (Button* button = o->GetComponent<Button>()) index_.buttons.push_back(button);
    if (o->GetComponent<Panel>()) index_.panels.push_back(o.get());
  }
  return index_;
}

// Filters anew on each call, since being modal, enabled or active is not part of what the index
// records.
std::vector<const GameObject*> UiSystem::ShownModalsOf(const Index& index) const {
  std::vector<const GameObject*> shown;
  for (const GameObject* o : index.panels) {
    const Panel* panel = o->GetComponent<Panel>();
    if (!panel->modal || !panel->Enabled() || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    shown.push_back(o);
  }
  return shown;
}

void UiSystem::RefreshFocus(World& world) {
  const Index& index = IndexOf(world);
  const std::vector<const GameObject*> modals = ShownModalsOf(index);
  const std::vector<Button*> buttons = FocusableButtons(index.buttons, modals);
  const ObjectId scope = ModalScope(modals);
  Button* focused = ButtonOf(world, focus_);
  // Say button 12 has the focus with no modal shown (scope 0) and panel 40 opens: 12 is stored
  // under 0 and the focus is chosen afresh inside 40. When 40 closes, scope 0 returns and gives 12
  // back. The old focus must be stored before scope_ is overwritten.
  if (!scopeKnown_ || scope != scope_) {
    if (scopeKnown_ && focused) focusByScope_[scope_] = focus_;
    const GameObject* closed = scopeKnown_ && scope_ ? world.Resolve(scope_) : nullptr;
    scope_ = scope;
    scopeKnown_ = true;
    focused = nullptr;
    if (const auto it = focusByScope_.find(scope); it != focusByScope_.end()) focused = ButtonOf(world, it->second);
    // If the closed panel no longer resolves, `closed` is null and the choice falls through to the
    // default below.
    if (!Contains(buttons, focused)) focused = OpenerOf(buttons, closed);
  }
  if (!Contains(buttons, focused)) {
    focused = nullptr;
    for (Button* b : buttons)
      if (b->defaultFocus) {
        focused = b;
        break;
      }
    if (!focused && !buttons.empty()) focused = buttons.front();
  }
  focus_ = focused ? focused->Object().Id() : 0;
  // Walks all indexed buttons, not just the reachable ones, so that a button now covered loses its
  // mark.
  for (Button* b : index.buttons) b->focused = focusShown_ && b == focused;
  // Forget scopes whose panels are gone, so that ids do not pile up over scene loads.
  for (auto it = focusByScope_.begin(); it != focusByScope_.end();)
    it = (it->first == 0 || world.Resolve(it->first)) ? std::next(it) : focusByScope_.erase(it);
}

Button* UiSystem::Focused(World& world) {
  RefreshFocus(world);
  return ButtonOf(world, focus_);
}

// StepFocus may find nowhere to go, which leaves the focus where it was. The final refresh moves
// the `focused` marks to the new button.
void UiSystem::Navigate(World& world, NavMove move) {
  Button* from = Focused(world);
  const Index& index = IndexOf(world);
  const std::vector<Button*> buttons = FocusableButtons(index.buttons, ShownModalsOf(index));
  if (Button* to = StepFocus(buttons, from, move)) focus_ = to->Object().Id();
  RefreshFocus(world);
}

// Stores the id alone; the marks follow at the next RefreshFocus, which picks another button if
// this one is out of reach.
void UiSystem::SetFocus(Button& button) { focus_ = button.Object().Id(); }

bool UiSystem::PressFocused(World& world) {
  Button* button = Focused(world);
  if (!button) return false;
  QueuePress(*button);
  return true;
}

}  // namespace sf::ui

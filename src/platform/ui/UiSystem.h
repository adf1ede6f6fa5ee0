#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/ui/Focus.h"

namespace sf {
class Button;
}

namespace sf::ui {

/// Runs the UI's part of the frame: it turns pointers into button presses and runs
/// queued presses in the button step (World::Frame step 4), one at a time, in the order
/// they were made. It reads no device itself: the input system (or a scenario) feeds it
/// pointers in virtual pixels and queues presses for key and gamepad shortcuts.
///
/// A pointer press is a down and an up both inside the same button; the button is
/// `held` while the pointer is down inside it. Several pointers are tracked at once by
/// their id, so one finger may hold the joystick while another taps a button.
class UiSystem : public System {
 public:
  /// A pointer went down at `point` (virtual pixels). Returns true when a button took
  /// it; the pointer then belongs to that button until it goes up.
  bool PointerDown(World& world, int pointer, Vec2 point);
  /// The pointer moved (only pointers a button took matter).
  void PointerMove(World& world, int pointer, Vec2 point);
  /// The pointer went up at `point`: a press when it is still inside its button and
  /// the button can still take a press.
  void PointerUp(World& world, int pointer, Vec2 point);
  /// The pointer is gone without a press (a device lost, a window left).
  void PointerCancel(World& world, int pointer);
  /// Whether a button holds this pointer.
  bool Captures(int pointer) const { return captures_.count(pointer) != 0; }

  /// Queues a press of `button` for the next button step. `argument` replaces the
  /// bound argument. The button's availability is checked again when the press runs:
  /// a press made unreachable by an earlier one in the same step is dropped.
  void QueuePress(Button& button, std::optional<Value> argument = std::nullopt);
  /// Presses waiting for the button step.
  std::size_t PendingPresses() const { return queue_.size(); }

  /// Runs the presses queued before this step. Presses queued while they run wait for
  /// the next frame. Then shows queued toasts and brings the focus up to date.
  void OnButtons(World& world) override;

  // ---- Keyboard and gamepad focus ----------------------------------------------
  // One button of those the player can reach (FocusableButtons) has the focus. When
  // the focused button goes out of reach, or a modal panel opens or closes over the
  // buttons, the focus moves to the button that held it when that set of buttons was
  // last on screen, else to a button marked `defaultFocus`, else to the first in
  // screen order. The focused Button has `focused` set while the focus is shown.

  /// The focused button, brought up to date first; null when no button is reachable.
  Button* Focused(World& world);
  /// Moves the focus (arrows, Tab, d-pad, stick).
  void Navigate(World& world, NavMove move);
  /// Gives the focus to `button` (a pointer press does this too).
  void SetFocus(Button& button);
  /// Queues a press of the focused button; false when there is none.
  bool PressFocused(World& world);
  /// Whether the focus is drawn (the input system shows it while keys or a gamepad
  /// were used last, hides it after the mouse or a finger).
  void SetFocusShown(bool shown) { focusShown_ = shown; }
  bool FocusShown() const { return focusShown_; }
  /// Recomputes the focus now (also done every button step).
  void RefreshFocus(World& world);

 private:
  struct Entry {
    ObjectId object = 0;
    Button* button = nullptr;
    std::optional<Value> argument;
  };
  /// The button again if its object is still live and still has it.
  static Button* Live(const World& world, ObjectId object, Button* button);

  /// The world's buttons and panels, in object order, kept while the world's
  /// objects and components stay the same (World::ObjectChanges), so that the focus
  /// is brought up to date each frame without walking every object.
  struct Index {
    const World* world = nullptr;
    std::uint64_t changes = 0;
    std::vector<Button*> buttons;
    std::vector<const GameObject*> panels;
  };
  const Index& IndexOf(const World& world);
  /// The panels of the index that are modal and shown, as ShownModals finds them.
  std::vector<const GameObject*> ShownModalsOf(const Index& index) const;

  std::vector<Entry> queue_;
  std::map<int, Entry> captures_;
  Index index_;

  ObjectId focus_ = 0;
  ObjectId scope_ = 0;
  bool scopeKnown_ = false;
  std::map<ObjectId, ObjectId> focusByScope_;
  bool focusShown_ = true;
};

}  // namespace sf::ui

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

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
  /// the next frame.
  void OnButtons(World& world) override;

 private:
  struct Entry {
    ObjectId object = 0;
    Button* button = nullptr;
    std::optional<Value> argument;
  };
  /// The button again if its object is still live and still has it.
  static Button* Live(const World& world, ObjectId object, Button* button);

  std::vector<Entry> queue_;
  std::map<int, Entry> captures_;
};

}  // namespace sf::ui

#pragma once

#include <string>

#include "platform/core/Component.h"

namespace sf {

/// A Label on the same object that tells the controls in the words of the device the
/// player used last: `keyboard` after a key (and before any device, on a desktop),
/// `gamepad` after a gamepad button or stick, `touch` after a finger or the mouse.
/// With `seconds` > 0 it says nothing after that many seconds of game time since its
/// start (a hint for the first moments of a level).
/// A text names the player's bindings in braces: "{jump,up} jump" reads "Space, Up or W
/// jump" in `keyboard` and "A jumps" for "{jump} jumps" in `gamepad`, following every
/// rebinding. A word in the braces that is not an action is a key (or button) by its
/// own name: "{pause,Escape}" reads "Esc" while pause is on Escape, "P or Esc" after it
/// is moved to P.
class InputHint : public Component {
  SF_COMPONENT(InputHint)
  static void Describe(TypeBuilder<InputHint>& t);

  void Start() override;
  void Update() override;

  std::string keyboard;
  std::string gamepad;
  std::string touch;
  float seconds = 0.0f;  ///< Game seconds it shows for; 0 = for good.

  /// The text for the device used last (what the label shows now).
  std::string Current() const;

  /// `text` with every "{action,...}" replaced by the names bound to those actions in
  /// the world's input bindings (keys, or gamepad buttons when `gamepad`); an action
  /// bound to nothing reads "-".
  static std::string Expanded(const World& world, const std::string& text, bool gamepad);

 private:
  double shownAt_ = 0.0;
};

}  // namespace sf

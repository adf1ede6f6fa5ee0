#pragma once

#include <optional>
#include <string>

#include "platform/ui/Widgets.h"

namespace game {

/// A label that shows a number, such as a stored balance checked every frame: its text
/// is written only when the number differs from the one it last wrote.
class ShownNumber {
 public:
  void Show(sf::Label* label, int value) {
    if (!label || (label == label_ && value == shown_)) return;
    label->text = std::to_string(value);
    label_ = label;
    shown_ = value;
  }

 private:
  const sf::Label* label_ = nullptr;
  std::optional<int> shown_;
};

}  // namespace game

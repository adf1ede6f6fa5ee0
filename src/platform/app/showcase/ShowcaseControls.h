#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace sf::app {

/// The showcase's buttons: swaps an image's sprite through a list and nudges a
/// slider, writing its value into a label.
class ShowcaseControls : public Component {
  SF_COMPONENT(ShowcaseControls)
  static void Describe(TypeBuilder<ShowcaseControls>& t);

  Image* image = nullptr;
  std::vector<SpriteRef> sprites;  ///< Shown in turn by NextSprite.
  Slider* slider = nullptr;
  Label* valueLabel = nullptr;     ///< Shows the slider's value as a percentage.

  void Start() override;
  /// The image shows the next sprite of the list (wrapping round).
  void NextSprite();
  /// Moves the slider by `percent` of its range, clamped to it.
  void Nudge(int percent);

 private:
  void ShowValue();
  std::size_t next_ = 0;
};

}  // namespace sf::app

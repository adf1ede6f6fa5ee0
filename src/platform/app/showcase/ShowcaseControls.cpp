/*
 * Steps an image through a sprite list and moves a slider by percentages, with the label rewritten
 * after each nudge. Start sets the list position from the sprite already shown; missing widgets
 * turn the matching action into a no-op.
 */
#include "platform/app/showcase/ShowcaseControls.h"

#include <algorithm>
#include <cmath>

namespace sf::app {

void ShowcaseControls::Describe(TypeBuilder<ShowcaseControls>& t) {
  t.Field("image", &ShowcaseControls::image)
      .Field("sprites", &ShowcaseControls::sprites)
      .Field("slider", &ShowcaseControls::slider)
      .Field("valueLabel", &ShowcaseControls::valueLabel)
      .Method("NextSprite", &ShowcaseControls::NextSprite)
      .Method("Nudge", &ShowcaseControls::Nudge);
}

void ShowcaseControls::Start() {
  // Carry on from whatever the scene file shows first.
  if (image)
    for (std::size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i] == image->sprite) next_ = i + 1;
  ShowValue();
}

void ShowcaseControls::NextSprite() {
  if (!image || sprites.empty()) return;
  // Wrapped before use, since next_ may equal the size: with 3 sprites, 3 becomes 0.
  next_ %= sprites.size();
  image->sprite = sprites[next_++];
}

void ShowcaseControls::Nudge(int percent) {
  if (!slider) return;
  const float range = slider->maxValue - slider->minValue;
  // std::clamp needs ordered bounds, while minValue may be the larger; the signed range still
  // makes a positive percent move towards maxValue.
  const float lo = std::min(slider->minValue, slider->maxValue);
  const float hi = std::max(slider->minValue, slider->maxValue);
  slider->value = std::clamp(slider->value + range * static_cast<float>(percent) / 100.0f, lo, hi);
  ShowValue();
}

void ShowcaseControls::ShowValue() {
  if (!slider || !valueLabel) return;
  valueLabel->text = std::to_string(static_cast<int>(std::lround(slider->Fraction() * 100.0f))) + "%";
}

}  // namespace sf::app

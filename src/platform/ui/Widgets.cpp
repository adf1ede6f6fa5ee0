/*
 * Ties the UI widgets to the component system and holds the little behaviour they have of their
 * own. Each Describe pairs a field name with a member, and scene files set the member by that
 * name, so changing a string here breaks the scenes that use it. RegisterComponents puts the types
 * into the shared registry. At run time Slider::Fraction turns a value into a fill level, and
 * Button::Press hands the button over to the binding code.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/Registration.h"
#include "platform/ui/Nudge.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiRect.h"

namespace sf {

void Label::Describe(TypeBuilder<Label>& t) {
  t.Field("text", &Label::text)
      .Field("colour", &Label::colour)
      .Field("fontSize", &Label::fontSize)
      .Field("align", &Label::align)
      .Field("bold", &Label::bold)
      .Field("outline", &Label::outline);
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite).Field("colour", &Image::colour).Field("preserveAspect", &Image::preserveAspect);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("fillColour", &Slider::fillColour)
      .Field("backColour", &Slider::backColour);
}

// With minValue 10 and maxValue 20, a value of 15 gives 5 / 10 = 0.5, while 25 gives 1.5 and is
// cut to 1.
float Slider::Fraction() const {
  const float range = maxValue - minValue;
  // An empty range has no inside: the bar is full once the value reaches it.
  if (range == 0.0f) return value >= maxValue ? 1.0f : 0.0f;
  const float f = (value - minValue) / range;
  if (!(f >= 0.0f)) return 0.0f;  // also catches NaN
  return std::min(f, 1.0f);
}

void Panel::Describe(TypeBuilder<Panel>& t) {
  t.Field("colour", &Panel::colour).Field("cornerRadius", &Panel::cornerRadius).Field("modal", &Panel::modal);
}

// `held` and `focused` are run-time state written by the UI system, not a tuning field, so scene
// files do not name it.
void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("target", &Button::target)
      .Field("component", &Button::component)
      .Field("method", &Button::method)
      .Field("intArg", &Button::intArg)
      .Field("stringArg", &Button::stringArg)
      .Field("show", &Button::show)
      .Field("hide", &Button::hide)
      .Field("key", &Button::key)
      .Field("gamepad", &Button::gamepad)
      .Field("actions", &Button::actions)
      .Field("pressedTint", &Button::pressedTint)
      .Field("defaultFocus", &Button::defaultFocus);
}

// Passes the whole button, so that the target, operation, arguments and show and hide lists are
// read at the moment of the press.
void Button::Press() { ui::RunBinding(*this); }

namespace ui {

// ToastTimer and NudgeEffect are registered here too, beside the widgets described above.
void RegisterComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Add<UiRect>();
  registry.Add<Label>();
  registry.Add<Image>();
  registry.Add<Slider>();
  registry.Add<Panel>();
  registry.Add<Button>();
  registry.Add<ui::ToastTimer>();
  registry.Add<ui::NudgeEffect>();
}

}  // namespace ui
}  // namespace sf

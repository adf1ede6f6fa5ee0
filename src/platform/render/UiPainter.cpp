#include "platform/render/UiPainter.h"

#include <algorithm>

#include "platform/input/Joystick.h"
#include "platform/ui/Widgets.h"

namespace sf::render {

namespace {

template <class T>
const T* Enabled(const GameObject& object) {
  const T* t = object.GetComponent<T>();
  return t && t->Enabled() ? t : nullptr;
}

void PaintSlider(const Slider& slider, const ScreenRect& rect, Canvas& canvas) {
  const float radius = rect.h * 0.5f;
  canvas.FillRoundedRect(rect, radius, slider.backColour);
  const float fraction = slider.Fraction();
  if (fraction <= 0.0f) return;
  // The fill keeps the bar's rounded ends; below one bar height it narrows its
  // rounding with it rather than spilling past its width.
  const ScreenRect fill{rect.x, rect.y, rect.w * fraction, rect.h};
  canvas.FillRoundedRect(fill, std::min(radius, fill.w * 0.5f), slider.fillColour);
}

void PaintJoystick(const Joystick& stick, const ScreenRect& rect, Canvas& canvas) {
  const Vec2 centre = rect.Centre();
  const float baseRadius = std::min(rect.w, rect.h) * 0.5f;
  if (!stick.baseSprite.name.empty()) {
    canvas.DrawSprite(stick.baseSprite, rect, Color{1, 1, 1, 1});
  } else {
    canvas.FillCircle(centre, baseRadius, Color{1, 1, 1, 0.22f});
    canvas.FillCircle(centre, baseRadius * 0.92f, Color{0.1f, 0.12f, 0.2f, 0.28f});
  }
  const Vec2 knob = centre + stick.KnobOffset();
  const float r = stick.knobRadius;
  if (!stick.knobSprite.name.empty()) {
    canvas.DrawSprite(stick.knobSprite, {knob.x - r, knob.y - r, 2.0f * r, 2.0f * r}, Color{1, 1, 1, 1});
  } else {
    canvas.FillCircle(knob, r, Color{1, 1, 1, 0.75f});
  }
}

}  // namespace

float OutlineWidth(float fontSize) { return std::max(1.0f, fontSize / 16.0f); }

void PaintWidgets(const GameObject& object, const ScreenRect& rect, Canvas& canvas) {
  const Button* button = Enabled<Button>(object);
  const Color press = button && button->held ? button->pressedTint : Color{1, 1, 1, 1};

  if (const Panel* panel = Enabled<Panel>(object); panel && panel->colour.a > 0.0f)
    canvas.FillRoundedRect(rect, panel->cornerRadius, panel->colour);

  // The keyboard and gamepad focus: a bright frame around the button, drawn behind
  // its look so that the button's own picture and text stay whole on top of it.
  if (button && button->focused) {
    constexpr float kRing = 9.0f;
    const ScreenRect outer{rect.x - kRing, rect.y - kRing, rect.w + 2 * kRing, rect.h + 2 * kRing};
    const float radius = std::min(outer.w, outer.h) * 0.22f;
    canvas.FillRoundedRect(outer, radius, Color{1.0f, 0.84f, 0.18f, 1.0f});
    const ScreenRect inner{rect.x - 3.0f, rect.y - 3.0f, rect.w + 6.0f, rect.h + 6.0f};
    canvas.FillRoundedRect(inner, std::max(0.0f, radius - 6.0f), Color{0.12f, 0.10f, 0.30f, 1.0f});
  }

  if (const Image* image = Enabled<Image>(object)) {
    const Color colour = Multiply(image->colour, press);
    if (image->sprite.name.empty()) {
      canvas.FillRect(rect, colour);
    } else {
      const ScreenRect at = image->preserveAspect ? FitAspect(rect, canvas.SpriteSize(image->sprite)) : rect;
      canvas.DrawSprite(image->sprite, at, colour);
    }
  }

  if (const Slider* slider = Enabled<Slider>(object)) PaintSlider(*slider, rect, canvas);
  if (const Joystick* stick = Enabled<Joystick>(object)) PaintJoystick(*stick, rect, canvas);

  if (const Label* label = Enabled<Label>(object); label && !label->text.empty()) {
    TextStyle style;
    style.size = label->fontSize;
    style.colour = Multiply(label->colour, press);
    style.align = ParseAlign(label->align);
    style.bold = label->bold;
    style.outline = label->outline;
    // A text wider than its box is drawn smaller to fit it, rather than running over
    // its neighbours or out of its panel (a long name, a long licence line).
    if (rect.w > 0.0f) {
      const float width = canvas.MeasureText(label->text, style).x;
      if (width > rect.w) style.size *= rect.w / width;
    }
    canvas.DrawText(label->text, rect, style);
  }
}

}  // namespace sf::render

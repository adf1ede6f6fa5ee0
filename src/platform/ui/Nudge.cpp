/*
 * Plays a short shake and flash by overwriting a UI object's offset and colours on each update,
 * then writes the saved ones back. One NudgeEffect per object is reused, and it stays attached,
 * idle, after a run.
 */
#include "platform/ui/Nudge.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

namespace {

constexpr Color kFlash{1.0f, 0.25f, 0.2f, 1.0f};
constexpr float kShakePixels = 14.0f;
constexpr float kShakesPerSecond = 9.0f;

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

void Nudge(GameObject& object, float seconds) {
  NudgeEffect* effect = object.GetComponent<NudgeEffect>();
  if (!effect) effect = &object.AddComponent<NudgeEffect>();
  effect->Begin(seconds);
}

void NudgeEffect::Describe(TypeBuilder<NudgeEffect>&) {}

void NudgeEffect::Begin(float seconds) {
  // The look is saved only when idle. A restart midway would otherwise take the shaken offset and
  // reddened colours for the object's own, and Restore would make them permanent.
  if (!running_) {
    if (const UiRect* rect = Object().GetComponent<UiRect>()) offset_ = rect->offset;
    if (const Label* label = Object().GetComponent<Label>()) label_ = label->colour;
    if (const Image* image = Object().GetComponent<Image>()) image_ = image->colour;
  }
  seconds_ = seconds > 0.0f ? seconds : 0.6f;
  elapsed_ = 0.0f;
  running_ = true;
}

void NudgeEffect::Restore() {
  if (UiRect* rect = Object().GetComponent<UiRect>()) rect->offset = offset_;
  if (Label* label = Object().GetComponent<Label>()) label->colour = label_;
  if (Image* image = Object().GetComponent<Image>()) image->colour = image_;
}

void NudgeEffect::Update() {
  if (!running_) return;
  elapsed_ += GetWorld().Time().unscaledDeltaTime;
  if (elapsed_ >= seconds_) {
    running_ = false;
    Restore();
    return;
  }
  // Falls from 1 to 0 and scales both effects: halfway through 0.6 seconds it is 0.5, so the swing
  // reaches at most 7 and the colours sit midway to the flash.
  const float fade = 1.0f - elapsed_ / seconds_;
  const float swing = std::sin(elapsed_ * kShakesPerSecond * 6.2831853f);
  if (UiRect* rect = Object().GetComponent<UiRect>()) rect->offset = {offset_.x + swing * kShakePixels * fade, offset_.y};
  if (Label* label = Object().GetComponent<Label>()) label->colour = Mix(label_, kFlash, fade);
  if (Image* image = Object().GetComponent<Image>()) image->colour = Mix(image_, kFlash, fade);
}

}  // namespace sf::ui

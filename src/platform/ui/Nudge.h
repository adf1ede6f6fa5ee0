#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sf::ui {

/// Shakes a UI object sideways and flashes its Label and Image red for a moment: the
/// price of something the balance does not cover, for instance. Counts unscaled time.
/// A second nudge while one runs starts it again from the object's own look.
void Nudge(GameObject& object, float seconds = 0.6f);

/// The running nudge on an object (added by Nudge; puts the look back when done).
class NudgeEffect : public Component {
  SF_COMPONENT(NudgeEffect)
  static void Describe(TypeBuilder<NudgeEffect>& t);

  void Update() override;
  void Begin(float seconds);
  bool Running() const { return running_; }

 private:
  void Restore();

  float seconds_ = 0.6f;
  float elapsed_ = 0.0f;
  bool running_ = false;
  Vec2 offset_;
  Color label_;
  Color image_;
};

}  // namespace sf::ui

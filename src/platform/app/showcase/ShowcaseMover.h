#pragma once

#include "platform/core/Component.h"
#include "platform/input/Joystick.h"

namespace sf::app {

/// Walks its object around the showcase from the on-screen joystick's axes, facing
/// the way it moves (turned when walking left), kept inside a box of world units.
class ShowcaseMover : public Component {
  SF_COMPONENT(ShowcaseMover)
  static void Describe(TypeBuilder<ShowcaseMover>& t);

  Joystick* joystick = nullptr;
  float speed = 4.0f;            ///< World units per second at full push.
  Vec2 minPosition{-8.0f, -3.0f};
  Vec2 maxPosition{8.0f, 3.0f};

  void Update() override;
};

}  // namespace sf::app

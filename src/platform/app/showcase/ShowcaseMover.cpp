/*
 * Moves an object by joystick axes scaled with speed and frame time, and turns it to face its
 * horizontal direction.
 */
#include "platform/app/showcase/ShowcaseMover.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf::app {

void ShowcaseMover::Describe(TypeBuilder<ShowcaseMover>& t) {
  t.Field("joystick", &ShowcaseMover::joystick)
      .Field("speed", &ShowcaseMover::speed)
      .Field("minPosition", &ShowcaseMover::minPosition)
      .Field("maxPosition", &ShowcaseMover::maxPosition);
}

void ShowcaseMover::Update() {
  if (!joystick) return;
  // The stick is mounted half a turn round: a negative axis means right or up.
  const Vec2 push{-joystick->Horizontal(), -joystick->Vertical()};
  const float dt = GetWorld().Time().deltaTime;
  Transform& transform = GetTransform();
  const Vec3 at = transform.Position();
  // Clamping runs even with the stick at rest, so an object outside the box is pulled in. At x
  // 7.9, full push, speed 4 and dt 0.1 give 8.3, held to 8.
  transform.SetPosition(Vec3{std::clamp(at.x + push.x * speed * dt, minPosition.x, maxPosition.x),
                             std::clamp(at.y + push.y * speed * dt, minPosition.y, maxPosition.y), at.z});
  // Between -0.1 and 0.1 the last facing is kept.
  if (push.x < -0.1f) transform.SetLocalTurned(true);
  else if (push.x > 0.1f) transform.SetLocalTurned(false);
}

}  // namespace sf::app

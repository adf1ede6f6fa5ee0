/*
 * Moves its object after a followed one in each late update, holding x and y inside a rectangle
 * and leaving z alone. Start records the target's id, and LateUpdate resolves that id every time
 * instead of using the Player pointer, which could outlive its object.
 */
#include "arcade/CameraScript.h"

#include <algorithm>

#include "platform/core/World.h"

namespace game {

void CameraScript::Describe(sf::TypeBuilder<CameraScript>& t) {
  t.Field("MaxX", &CameraScript::MaxX)
      .Field("MinX", &CameraScript::MinX)
      .Field("MaxY", &CameraScript::MaxY)
      .Field("MinY", &CameraScript::MinY)
      .Field("Player", &CameraScript::Player);
}

void CameraScript::Start() {
  if (sf::GameObject* hero = GetWorld().Find("Player")) Player = hero;
  followed_ = Player ? Player->Id() : 0;
}

void CameraScript::LateUpdate() {
  // Once the hero's object is gone the camera stays where it was.
  sf::GameObject* target = GetWorld().Resolve(followed_);
  if (!target) return;
  const sf::Vec3 p = target->GetTransform().Position();
  // std::clamp needs a lower bound no greater than the upper, which std::max ensures: with MinX 2
  // and MaxX 0, x is held at 2.
  const float x = std::clamp(p.x, MinX, std::max(MinX, MaxX));
  const float y = std::clamp(p.y, MinY, std::max(MinY, MaxY));
  GetTransform().SetPosition(sf::Vec3{x, y, GetTransform().Position().z});
}

}  // namespace game

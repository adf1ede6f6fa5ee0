#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

/// Keeps the camera on the hero, its centre clamped to a rectangle of the level.
class CameraScript : public sf::Component {
  SF_COMPONENT(CameraScript)
  static void Describe(sf::TypeBuilder<CameraScript>& t);

  void Start() override;
  void LateUpdate() override;

  float MaxX = 0.0f;
  float MinX = 0.0f;
  float MaxY = 0.0f;
  float MinY = 0.0f;
  sf::GameObject* Player = nullptr;

 private:
  sf::ObjectId followed_ = 0;
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace game {

/// The boost option's spawner: after a first delay of 7 to 20 s, drops a random
/// pickup from its height at a random x every `_interval` seconds until the win.
/// Its object is inactive in the scene; the hero shows it when the option is on.
class BoostSpawner : public sf::Component {
  SF_COMPONENT(BoostSpawner)
  static void Describe(sf::TypeBuilder<BoostSpawner>& t);

  void Start() override;
  void Invoke();

  float _interval = 10.0f;
  std::vector<sf::TemplateRef> _boosts;
  float minX = -10.0f;
  float maxX = 10.0f;

 private:
  sf::Routine boostSpawner_();
};

}  // namespace game

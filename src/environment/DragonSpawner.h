#pragma once

#include "platform/core/Component.h"

namespace game {

/// What DragonSpawn and DragonSpawnMenu share: their fields and the flight cycle.
/// Each step first lets the spawner choose its dragon, then ends for good once the
/// arcade level is won, else flies `_dragon`, waits `_interval` and starts the next step.
class DragonSpawner : public sf::Component {
 public:
  void Start() override;

  sf::TemplateRef _dragon1 = nullptr;
  sf::TemplateRef _dragon2 = nullptr;
  sf::TemplateRef _dragon = nullptr;
  float minY = 0.0f;
  float maxY = 0.0f;
  float _interval = 10.0f;

 protected:
  template <class C>
  static void DescribeSpawner(sf::TypeBuilder<C>& t) {
    t.Field("_dragon1", static_cast<sf::TemplateRef C::*>(&DragonSpawner::_dragon1))
        .Field("_dragon2", static_cast<sf::TemplateRef C::*>(&DragonSpawner::_dragon2))
        .Field("_dragon", static_cast<sf::TemplateRef C::*>(&DragonSpawner::_dragon))
        .Field("minY", static_cast<float C::*>(&DragonSpawner::minY))
        .Field("maxY", static_cast<float C::*>(&DragonSpawner::maxY))
        .Field("_interval", static_cast<float C::*>(&DragonSpawner::_interval)).Check(sf::checks::Positive());
  }
  /// Once, on start, before the first step.
  virtual void ChooseForScene() {}
  /// At the top of every step, before the win test.
  virtual void ChooseForFlight() {}

 private:
  sf::Routine _spawnDragons();
};

}  // namespace game

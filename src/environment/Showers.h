#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace game {

/// Timed rain showers: after a first dry spell of 20 to 34 whole seconds the rain
/// objects are switched on for a while, then off for a while, until the scene ends.
/// Rain and RainPvp differ only in the flag that switches the showers on.
class Showers : public sf::Component {
 public:
  void Start() override;
  void ToStart();

  std::vector<sf::GameObject*> Rains;
  float _interval = 10.0f;  ///< shortest dry pause, seconds
  float _duration = 10.0f;  ///< shortest shower, seconds

 protected:
  template <class C>
  static void DescribeShowers(sf::TypeBuilder<C>& t) {
    t.Field("Rains", static_cast<std::vector<sf::GameObject*> C::*>(&Showers::Rains))
        .Field("_interval", static_cast<float C::*>(&Showers::_interval)).Check(sf::checks::Positive())
        .Field("_duration", static_cast<float C::*>(&Showers::_duration)).Check(sf::checks::Positive())
        .Method("ToStart", static_cast<void (C::*)()>(&Showers::ToStart));
  }
  /// The choice made in the menu, read once on start.
  virtual bool Wanted() const = 0;

 private:
  sf::Routine _rain();
  void _rainsOff();
};

}  // namespace game

#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace sf {
class Button;
class Joystick;
}  // namespace sf

namespace game {

class Player;

/// Plays an arcade level the way a player would: it looks at the hero, the food and
/// the enemies in the world and works the same joystick and jump button as a finger
/// (Joystick::SetAxes and a queued button press). It never changes the hero's or the
/// spawner's state. Runs under the nearest food it can reach in time and jumps over
/// walking enemies and hazards ahead.
///
/// When the level ends (won or lost), or when its object goes while the level still
/// runs, it prints one outcome line on stdout:
///   autopilot: won in scene 'Arcade1': food 100 / 100, game time 212.3 s, health 3
class Autopilot : public sf::Component {
  SF_COMPONENT(Autopilot)
  static void Describe(sf::TypeBuilder<Autopilot>& t);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Asks the game to quit once the outcome is printed (headless runs from the
  /// command line).
  bool quitWhenDone = false;
  /// "playing" until the level ends, then "won" or "lost" ("unfinished" when the
  /// autopilot went while the level still ran).
  std::string outcome = "playing";

 private:
  struct Hero;
  /// The horizontal speed to run at (-1 toward -x, +1 toward +x, 0 stay) and whether
  /// to jump now.
  struct Plan {
    float run = 0.0f;
    bool jump = false;
  };

  bool FindControls();
  Plan Decide(const Hero& hero);
  float ChooseFood(const Hero& hero, float& targetX);
  bool HazardAhead(const Hero& hero, float run) const;
  float OffPlatform(const Hero& hero) const;
  void Steer(const Plan& plan);
  void Finish(const std::string& result);

  sf::ObjectId stick_ = 0;
  sf::ObjectId jumpButton_ = 0;
  double startTime_ = 0.0;
  double lastJump_ = -10.0;
  float airRun_ = 0.0f;  ///< the run held while in the air
  std::unordered_map<sf::ObjectId, double> firstSeen_;  ///< food pieces by when they were first seen
  float lastHealth_ = 0.0f;
  int lastCount_ = 0;  ///< the food count as last seen (the spawner resets it as its scene goes)
  int target_ = 0;
  std::string scene_;
  bool finished_ = false;
};

}  // namespace game

#pragma once

#include <string>
#include <unordered_map>

#include "arcade/AutopilotRun.h"
#include "arcade/AutopilotView.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sf {
class World;
}

namespace game {

/// Plays an arcade level the way a player would. Each frame it looks at the level once
/// (autopilot::View: the hero, the food, the enemies and hazards), decides where to run
/// and whether to jump, and works the same joystick and jump button as a finger
/// (sf::VirtualPad). It never changes the hero's or the spawner's state. Runs under the
/// nearest food it can reach in time; when an enemy or a hazard would touch it, it looks
/// ahead at their boxes and speeds and jumps where the jump clears them and lands with
/// room, or waits or backs away.
///
/// When the level ends (won or lost), or when its object goes while the level still
/// runs, it prints one outcome line on stdout:
///   autopilot: won in scene 'Arcade1': food 100 / 100, game time 212.3 s, health 3
class Autopilot : public sf::Component {
  SF_COMPONENT(Autopilot)
  static void Describe(sf::TypeBuilder<Autopilot>& t);

  /// Whether it plays `world`'s scene: an arcade level (a food spawner and a hero).
  static bool Plays(sf::World& world);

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
  /// The horizontal speed to run at (-1 toward -x, +1 toward +x, 0 stay) and whether
  /// to jump now.
  struct Plan {
    float run = 0.0f;
    bool jump = false;
  };

  Plan Decide(const autopilot::View& view);
  float ChooseFood(const autopilot::View& view, float& targetX);
  float FirstTouch(const autopilot::View& view, float run, bool jump);
  bool WalkIsSafe(const autopilot::View& view, float run);
  bool HazardAhead(const autopilot::View& view, float run) const;
  void Steer(const Plan& plan);
  void Finish(const std::string& result);

  autopilot::Run run_;
  autopilot::View view_;
  double lastJump_ = -10.0;
  float fallsAt_ = 0.0f;  ///< when the last run looked at leaves the floor, s from now
  float airRun_ = 0.0f;  ///< the run held while in the air
  std::unordered_map<sf::ObjectId, double> firstSeen_;  ///< food pieces by when they were first seen
  float lastHealth_ = 0.0f;
  int lastCount_ = 0;  ///< the food count as last seen (the spawner resets it as its scene goes)
  int target_ = 0;
  /// The spawner whose win count is the target, kept so that it is not searched for
  /// among every object each frame (0: look for it).
  sf::ObjectId spawner_ = 0;
};

}  // namespace game

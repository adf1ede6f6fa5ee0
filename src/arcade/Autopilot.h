#pragma once

#include <deque>
#include <random>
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
/// It plays in one of two styles (`style`, `--autopilot STYLE`): "good", as well as it
/// can, and "novice", a player new to the game (Handicap): it sees only what is on
/// screen and knows nothing of when the next dragon comes, it reacts to what moves
/// around it a quarter of a second late, it stops roughly under the food rather than
/// exactly, and now and then its jump comes late.
///
/// When the level ends (won or lost), or when its object goes while the level still
/// runs, it prints one outcome line on stdout:
///   autopilot: won in scene 'Arcade1': food 100 / 100, game time 212.3 s, health 3
/// and a lost level says what hurt the hero last: "..., health 0, hurt by a T-Rex".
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
  /// "good" or "novice" (see above); read at the start.
  std::string style = "good";
  /// "playing" until the level ends, then "won" or "lost" ("unfinished" when the
  /// autopilot went while the level still ran).
  std::string outcome = "playing";

 /// How a novice's play falls short of the good autopilot's; all zero for "good".
  struct Handicap {
    float reaction = 0.0f;        ///< how late what happens around the hero is seen, s
    float aimSpread = 0.0f;       ///< it stops up to this far beside the food, m
    float lateJumpChance = 0.0f;  ///< how often a jump comes later still
    float lateJumpMax = 0.0f;     ///< by up to this much, s
    bool onScreenOnly = false;    ///< sees only what the camera shows, knows no dragon clock
  };
  static Handicap HandicapOf(const std::string& style);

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
  bool ClimbIsClear(const autopilot::View& view, float x, float floorY) const;
  void Steer(const Plan& plan);
  void Act(const Plan& plan);
  void LookLate(sf::World& world);
  void Finish(const std::string& result);

  autopilot::Run run_;
  autopilot::View view_;
  double lastJump_ = -10.0;
  float fallsAt_ = 0.0f;  ///< when the last run looked at leaves the floor, s from now
  float landsAt_ = 0.0f;  ///< where the last jump looked at first stands again: the y of its feet
  float climbTo_ = -1e9f;  ///< the top of the platform the chosen food lies on (< -1e8: none)
  float targetFloor_ = -1e9f;  ///< what the chosen food lies on or will land on: its y
  float airRun_ = 0.0f;  ///< the run held while in the air
  /// Food pieces by when they were first seen, and where beside each it aims.
  struct Sighting {
    double at = 0.0;
    float aim = 0.0f;
  };
  std::unordered_map<sf::ObjectId, Sighting> firstSeen_;
  Handicap handicap_;
  /// The novice's own dice (its aim, its late jumps), seeded from the run's seed but
  /// apart from the game's generator, so that its sloppiness leaves the level's draws alone.
  std::mt19937 dice_;
  /// What the novice saw lately, oldest first, by when (LookLate).
  struct Sight {
    double at = 0.0;
    autopilot::View view;
  };
  std::deque<Sight> seen_;
  double lateJumpAt_ = -1.0;  ///< when a jump held back is pressed (< 0: none held back)
  float lastHealth_ = 0.0f;
  std::string lastHurtBy_;  ///< what hurt the hero last (Player::hurtBy)
  int lastCount_ = 0;  ///< the food count as last seen (the spawner resets it as its scene goes)
  int target_ = 0;
  /// The spawner whose win count is the target, kept so that it is not searched for
  /// among every object each frame (0: look for it).
  sf::ObjectId spawner_ = 0;
};

}  // namespace game

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "arcade/AutopilotRun.h"

namespace sf {
class World;
}

namespace game {

/// Plays a deathmatch the way a player would, through the joystick and the attack
/// button only (a jump is the stick pushed up). Each frame it looks at the fighter, the
/// bot, the walking enemies and the pickups, and keeps the bot at the edge of the
/// fighter's reach: it turns to strike when the bot comes within reach, backs away
/// before the bot can swing, jumps over the bot when pressed against a pool, jumps
/// walking enemies, and fetches pickups while the bot is down.
///
/// When the match ends, or when its object goes while the match still runs, it prints
/// one outcome line on stdout:
///   autopilot: won in scene 'Arcade2': score 2310 to 1450 (difference 860), game time 143.2 s
class FighterAutopilot : public sf::Component {
  SF_COMPONENT(FighterAutopilot)
  static void Describe(sf::TypeBuilder<FighterAutopilot>& t);

  /// Whether it plays `world`'s scene: an arena (a fighter and a bot).
  static bool Plays(sf::World& world);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Asks the game to quit once the outcome is printed (headless runs).
  bool quitWhenDone = false;
  /// "playing" until the match ends, then "won" or "lost" ("unfinished" when the
  /// autopilot went while the match still ran).
  std::string outcome = "playing";

 private:
  void Finish(const std::string& result);

  autopilot::Run run_;
  double lastAttack_ = -10.0;
  float jumpRun_ = 0.0f;  ///< the run held through a jump over the bot
  int lastPlayer_ = 0;
  int lastEnemy_ = 0;
};

}  // namespace game

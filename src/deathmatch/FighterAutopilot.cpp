#include "deathmatch/FighterAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arcade/enemyRight.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Widgets.h"

namespace game {

namespace {

constexpr const char* kAttack = "Attack";
constexpr float kSafeX = 7.6f;        // kept inside this along x: the pools lie beyond, m
constexpr float kStrikeNear = 1.3f;   // closer than this along x, back away before the bot swings, m
constexpr float kStrikeFar = 2.0f;    // the blow reaches this far: attack point, range and the bot's half width, m
constexpr float kLevel = 1.2f;        // a bot further above or below is on another floor, m
constexpr float kWalkerJump = 2.2f;   // jump a walking enemy coming this close along x, m

using autopilot::Live;

}  // namespace

void FighterAutopilot::Describe(sf::TypeBuilder<FighterAutopilot>& t) {
  t.Field("quitWhenDone", &FighterAutopilot::quitWhenDone).Field("outcome", &FighterAutopilot::outcome);
}

bool FighterAutopilot::Plays(sf::World& world) {
  return world.FindComponent<PlayerPvp>() != nullptr && world.FindComponent<EnemyPvp>() != nullptr;
}

void FighterAutopilot::Start() {
  sf::World& world = GetWorld();
  run_.Begin(world, Plays(world) && run_.pad.Find(world, "PlayerPvp", {kAttack}),
             "fighter with a joystick and an attack button");
  if (run_.Finished()) outcome = "unfinished";
}

void FighterAutopilot::Update() {
  if (run_.Finished()) return;
  sf::World& world = GetWorld();
  PlayerPvp* fighter = world.FindComponent<PlayerPvp>();
  EnemyPvp* bot = world.FindComponent<EnemyPvp>();
  if (!fighter || !bot) return Finish("unfinished");
  if (PlayerPvp::isDead) {
    // The end panel's difference is green for a win.
    const bool won = fighter->_finalResult && fighter->_finalResult->colour.g > 0.5f;
    return Finish(won ? "won" : "lost");
  }
  lastPlayer_ = fighter->_scoreCount;
  lastEnemy_ = EnemyPvp::_scoreCountEnemy;

  const sf::Vec2 me = fighter->GetTransform().Position().xy();
  const sf::Vec2 them = bot->GetTransform().Position().xy();
  const bool grounded = fighter->_grounded;
  const float dx = them.x - me.x;
  const float gap = std::fabs(dx);
  const float toBot = dx > 0.0f ? 1.0f : -1.0f;
  const bool facingBot = fighter->_flip == (dx > 0.0f);
  const bool sameFloor = std::fabs(them.y - me.y) < kLevel;
  const bool botAlive = !bot->isDeadEnemy;

  float run = 0.0f;  // -1 toward -x, +1 toward +x
  bool jump = false;
  bool strike = false;

  if (!grounded && jumpRun_ != 0.0f) {
    run = jumpRun_;  // through with a jump over the bot
  } else if (botAlive && sameFloor && gap < kStrikeFar + 1.5f) {
    jumpRun_ = 0.0f;
    const bool botArmed = bot->_attack;
    if (gap <= kStrikeFar && facingBot && fighter->_attack && (gap >= kStrikeNear || !botArmed)) {
      strike = true;  // in reach, or the bot has just swung and rests
    } else if (gap < kStrikeNear && botArmed) {
      // Too close to an armed bot: back away; with a pool behind, jump over it instead.
      run = -toBot;
      if (std::fabs(me.x + run * 2.5f) > kSafeX) {
        run = toBot;
        jump = true;
        jumpRun_ = toBot;
      }
    } else if (!facingBot) {
      run = toBot;  // one step toward it turns the fighter
    } else if (!fighter->_attack) {
      run = std::fabs(me.x - toBot * 0.6f) < kSafeX ? -toBot : 0.0f;  // wait out the rest at a distance
    } else {
      run = toBot;  // close in, the attack armed
    }
  } else {
    jumpRun_ = 0.0f;
    // The bot is away, down or on another floor: fetch the nearest pickup on this floor,
    // else wait near the middle.
    float best = 1e9f;
    float target = std::clamp(me.x, -3.0f, 3.0f);
    for (const auto& object : world.Objects()) {
      if (!Live(*object)) continue;
      const std::string& tag = object->Tag();
      if (tag != "Protect" && tag != "Health" && tag != "Speed" && tag != "BombWave" && tag != "DargonWave") continue;
      const sf::Vec2 at = object->GetTransform().Position().xy();
      if (std::fabs(at.y - me.y) > kLevel || std::fabs(at.x) > kSafeX) continue;
      if (std::fabs(at.x - me.x) < best) {
        best = std::fabs(at.x - me.x);
        target = at.x;
      }
    }
    if (std::fabs(target - me.x) > 0.3f) run = target > me.x ? 1.0f : -1.0f;
  }

  // Walking enemies come from +x along the floor: jump them as they close in.
  if (grounded && !jump) {
    for (const auto& object : world.Objects()) {
      if (!Live(*object)) continue;
      auto* walker = object->GetComponent<enemyRight>();
      auto* body = object->GetComponent<sf::physics::Rigidbody2D>();
      if (!walker || walker->isDead || !body || body->Type() == sf::physics::BodyType::Kinematic) continue;
      if (body->Velocity().y < -1.0f) continue;  // still dropping from the ledge
      const sf::Vec2 at = object->GetTransform().Position().xy();
      // Over it toward +x: it walks under the jump at both speeds added.
      if (std::fabs(at.y - me.y) < kLevel && at.x > me.x - 0.5f && at.x - me.x < kWalkerJump) {
        jump = true;
        run = 1.0f;
        jumpRun_ = 1.0f;
      }
    }
  }
  // Never into the water.
  if (run != 0.0f && std::fabs(me.x + run * 0.6f) > kSafeX && !(jump && jumpRun_ != 0.0f)) run = 0.0f;

  run_.pad.Hold(world, -run, jump ? -1.0f : 0.0f);
  const double now = world.Time().time;
  if (strike && now - lastAttack_ > 0.1 && run_.pad.Press(world, kAttack)) lastAttack_ = now;
}

void FighterAutopilot::Finish(const std::string& result) {
  if (run_.Finished()) return;
  outcome = result;
  sf::World& world = GetWorld();
  char details[160];
  std::snprintf(details, sizeof details, "score %d to %d (difference %d), game time %.1f s", lastPlayer_, lastEnemy_,
                lastPlayer_ - lastEnemy_, run_.Elapsed(world));
  run_.Finish(world, result, details, quitWhenDone);
}

void FighterAutopilot::OnDisable() { Finish("unfinished"); }

}  // namespace game

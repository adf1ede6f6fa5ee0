#include "arcade/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#include "arcade/Enemy.h"
#include "arcade/Food.h"
#include "arcade/FoodSpawner.h"
#include "arcade/Player.h"
#include "arcade/enemyRight.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace game {

namespace {

constexpr float kRunSpeed = 8.0f;        // the hero's running speed, m/s
constexpr float kFoodLifetime = 10.0f;   // a food piece is removed this long after it was made
constexpr float kJumpLead = 0.24f;       // jump this long before an enemy would touch
constexpr float kThreatRange = 9.0f;     // walking enemies this close ahead are met head-on
constexpr float kJumpCooldown = 0.3f;    // one press per jump, not one per frame
constexpr float kJumpReach = 5.1f;       // how far above its feet a jump carries the hero, m

struct Box {
  sf::Vec2 centre;
  sf::Vec2 half;
};

// The first switched-on box collider of an object, in world terms.
bool BoxOf(const sf::GameObject& object, Box& out) {
  auto* box = object.GetComponent<sf::physics::BoxCollider2D>();
  if (!box || !box->IsSwitchedOn()) return false;
  const sf::Vec3 p = object.GetTransform().Position();
  const float mirror = object.GetTransform().LocalYaw() == 180.0f ? -1.0f : 1.0f;
  out.centre = {p.x + box->Offset().x * mirror, p.y + box->Offset().y};
  out.half = {box->Size().x * 0.5f, box->Size().y * 0.5f};
  return true;
}

bool Live(const sf::GameObject& object) { return !object.IsDestroyed() && object.ActiveInHierarchy(); }

}  // namespace

struct Autopilot::Hero {
  sf::GameObject* object = nullptr;
  Player* player = nullptr;
  Box box;
  sf::Vec2 velocity;
  bool grounded = false;
};

void Autopilot::Describe(sf::TypeBuilder<Autopilot>& t) {
  t.Field("quitWhenDone", &Autopilot::quitWhenDone).Field("outcome", &Autopilot::outcome);
}

void Autopilot::Start() {
  startTime_ = GetWorld().Time().time;
  scene_ = GetWorld().ActiveSceneName();
  if (!FindControls()) {
    std::cout << "autopilot: scene '" << scene_
              << "' has no hero with a joystick and a jump button; nothing to play\n";
    finished_ = true;
    outcome = "unfinished";
  }
}

// The controls a player would use: the scene's joystick and the button bound to the
// hero's jump.
bool Autopilot::FindControls() {
  sf::World& world = GetWorld();
  if (!world.Find("Player")) return false;
  for (const auto& object : world.Objects()) {
    if (object->IsDestroyed()) continue;
    if (!stick_ && object->GetComponent<sf::Joystick>()) stick_ = object->Id();
    if (auto* button = object->GetComponent<sf::Button>())
      if (button->component == "Player" && button->method == "Jump") jumpButton_ = object->Id();
  }
  return stick_ != 0 && jumpButton_ != 0;
}

void Autopilot::Update() {
  if (finished_) return;
  sf::World& world = GetWorld();
  Hero hero;
  hero.object = world.Find("Player");
  hero.player = hero.object ? hero.object->GetComponent<Player>() : nullptr;
  if (hero.player) lastHealth_ = hero.player->Health;
  lastCount_ = FoodSpawner::num;
  if (auto* spawner = world.FindComponent<FoodSpawner>()) target_ = spawner->winCount;
  if (firstSeen_.size() > 64)
    std::erase_if(firstSeen_, [&world](const auto& entry) { return world.Resolve(entry.first) == nullptr; });
  if (FoodSpawner::win) return Finish("won");
  if (!hero.player || hero.player->isDead) return Finish("lost");
  if (!BoxOf(*hero.object, hero.box)) return;
  if (auto* body = hero.object->GetComponent<sf::physics::Rigidbody2D>()) hero.velocity = body->Velocity();
  if (auto* physics = world.GetSystem<sf::physics::PhysicsSystem>()) {
    const sf::Vec2 feet{hero.box.centre.x, hero.box.centre.y - hero.box.half.y};
    hero.grounded = physics->OverlapCircleAny(feet, 0.12f, hero.player->whatIsGround.bits) != nullptr;
  }
  Steer(Decide(hero));
}

Autopilot::Plan Autopilot::Decide(const Hero& hero) {
  Plan plan;
  const Box& h = hero.box;
  // In the air the direction of the take-off holds: turning back mid-jump lands on
  // what the jump was clearing.
  if (!hero.grounded) {
    plan.run = airRun_;
    return plan;
  }
  float targetX = h.centre.x;
  if (ChooseFood(hero, targetX) < std::numeric_limits<float>::infinity()) {
    const float dx = targetX - h.centre.x;
    if (std::fabs(dx) > 0.25f) plan.run = dx > 0.0f ? 1.0f : -1.0f;
  }

  const float feet = h.centre.y - h.half.y;
  bool walkerAhead = false;
  bool flyerNear = false;
  for (const auto& object : GetWorld().Objects()) {
    if (!Live(*object)) continue;
    auto* walker = object->GetComponent<enemyRight>();
    Box e;
    if (!walker || walker->isDead || !BoxOf(*object, e)) continue;
    auto* body = object->GetComponent<sf::physics::Rigidbody2D>();
    const float enemyVx = body ? body->Velocity().x : 0.0f;
    const float gap = (e.centre.x - e.half.x) - (h.centre.x + h.half.x);
    const bool flies = body && body->Type() == sf::physics::BodyType::Kinematic;
    if (flies) {
      // A flyer ahead that would meet a jump (up to kJumpReach above the feet) within
      // about a second: no jumping, and off any platform.
      const bool inReach = e.centre.y - e.half.y < feet + h.half.y * 2.0f + kJumpReach && e.centre.y + e.half.y > feet;
      if (inReach && gap > -4.0f && gap < -enemyVx * 1.4f + 3.0f) flyerNear = true;
      continue;
    }
    const bool sameLevel = e.centre.y - e.half.y < h.centre.y + h.half.y && e.centre.y + e.half.y > feet;
    if (!sameLevel || gap < -h.half.x * 2.0f || gap > kThreatRange) continue;
    // Walking enemies come from +x. Meet the nearest one head-on so that it passes
    // under the jump quickly, and jump just before it would touch.
    walkerAhead = true;
    if (plan.run <= 0.0f) plan.run = 1.0f;
    const float closing = plan.run * std::max(kRunSpeed, std::fabs(hero.velocity.x)) - enemyVx;
    if (closing > 0.1f && gap / closing < kJumpLead) plan.jump = true;
  }
  if (!plan.jump && HazardAhead(hero, plan.run)) {
    if (flyerNear && !walkerAhead) plan.run = 0.0f;  // wait for the flyer to pass
    else plan.jump = true;
  }
  if (flyerNear && !walkerAhead) {
    plan.jump = false;
    if (feet > 1.0f) plan.run = OffPlatform(hero);
  }
  return plan;
}

// Which way the nearest edge of the platform under the hero is (-1 or +1).
float Autopilot::OffPlatform(const Hero& hero) const {
  auto* physics = GetWorld().GetSystem<sf::physics::PhysicsSystem>();
  if (!physics) return 0.0f;
  const sf::Vec2 at{hero.box.centre.x, hero.box.centre.y};
  const sf::physics::RaycastHit floor = physics->Raycast(at, {0.0f, -1.0f}, 3.0f, hero.player->whatIsGround.bits);
  Box p;
  // Past the edge with the feet still on it: keep going the same way.
  if (!floor || !BoxOf(*floor.object, p)) return airRun_ != 0.0f ? airRun_ : -1.0f;
  return at.x - (p.centre.x - p.half.x) < (p.centre.x + p.half.x) - at.x ? -1.0f : 1.0f;
}

// The food piece the hero can reach soonest, by the time it takes (running, or
// waiting under a piece still falling); infinity when there is none worth going for.
float Autopilot::ChooseFood(const Hero& hero, float& targetX) {
  sf::World& world = GetWorld();
  const double now = world.Time().time;
  auto* physics = world.GetSystem<sf::physics::PhysicsSystem>();
  const std::uint32_t ground = hero.player->whatIsGround.bits;
  const float feetY = hero.box.centre.y - hero.box.half.y;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& object : world.Objects()) {
    if (!Live(*object) || !object->GetComponent<Food>()) continue;
    const sf::Vec2 at = object->GetTransform().Position().xy();
    const auto seen = firstSeen_.emplace(object->Id(), now).first->second;
    // Food that lands on a platform above the hero or on a hazard is left alone.
    if (physics) {
      const sf::physics::RaycastHit floor = physics->Raycast(at, {0.0f, -1.0f}, 40.0f, ground);
      if (floor && floor.point.y > feetY + 0.6f) continue;
    }
    bool nearHazard = false;
    for (const auto& other : world.Objects()) {
      Box z;
      if (Live(*other) && other->GetComponent<Enemy>() && BoxOf(*other, z))
        nearHazard = nearHazard || std::fabs(z.centre.x - at.x) < z.half.x + 0.7f;
    }
    if (nearHazard) continue;
    const float reach = std::fabs(at.x - hero.box.centre.x) / std::max(kRunSpeed, std::fabs(hero.velocity.x));
    const float left = kFoodLifetime - static_cast<float>(now - seen);
    if (reach > left - 0.3f) continue;
    if (reach < best) {
      best = reach;
      targetX = at.x;
    }
  }
  return best;
}

bool Autopilot::HazardAhead(const Hero& hero, float run) const {
  if (run == 0.0f) return false;
  const Box& h = hero.box;
  for (const auto& object : GetWorld().Objects()) {
    Box z;
    if (!Live(*object) || !object->GetComponent<Enemy>() || !BoxOf(*object, z)) continue;
    if (z.centre.y - z.half.y > h.centre.y + h.half.y || z.centre.y + z.half.y < h.centre.y - h.half.y) continue;
    const float gap = run > 0.0f ? (z.centre.x - z.half.x) - (h.centre.x + h.half.x)
                                 : (h.centre.x - h.half.x) - (z.centre.x + z.half.x);
    // Far enough out that the feet are above the hazard when they reach it; a hero
    // already against it jumps at once rather than pushing into it.
    const float reach = std::max(1.2f, std::fabs(hero.velocity.x) * kJumpLead);
    if (gap > -2.0f * h.half.x && gap < reach + 0.25f) return true;
  }
  return false;
}

// The joystick is mounted half turned: pushing toward +x reads as a negative axis.
void Autopilot::Steer(const Plan& plan) {
  sf::World& world = GetWorld();
  if (sf::GameObject* stick = world.Resolve(stick_))
    if (auto* joystick = stick->GetComponent<sf::Joystick>()) joystick->SetAxes(-plan.run, 0.0f);
  if (!plan.jump) airRun_ = plan.run;
  const double now = world.Time().time;
  if (!plan.jump || now - lastJump_ < kJumpCooldown) return;
  sf::GameObject* object = world.Resolve(jumpButton_);
  auto* button = object ? object->GetComponent<sf::Button>() : nullptr;
  auto* ui = world.GetSystem<sf::ui::UiSystem>();
  if (!button || !ui) return;
  ui->QueuePress(*button);
  lastJump_ = now;
  airRun_ = plan.run;
}

void Autopilot::Finish(const std::string& result) {
  if (finished_) return;
  finished_ = true;
  outcome = result;
  sf::World& world = GetWorld();
  if (sf::GameObject* stick = world.Resolve(stick_))
    if (auto* joystick = stick->GetComponent<sf::Joystick>()) joystick->SetAxes(0.0f, 0.0f);
  char line[256];
  std::snprintf(line, sizeof line, "autopilot: %s in scene '%s': food %d / %d, game time %.1f s, health %g",
                result.c_str(), scene_.c_str(), lastCount_, target_,
                world.Time().time - startTime_, static_cast<double>(std::max(0.0f, lastHealth_)));
  std::cout << line << std::endl;
  sf::log::Info(line);
  if (quitWhenDone) world.RequestQuit();
}

void Autopilot::OnDisable() {
  if (!finished_) Finish("unfinished");
}

}  // namespace game

#include "arcade/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "arcade/FoodSpawner.h"
#include "arcade/Player.h"
#include "platform/core/World.h"

namespace game {

namespace {

// The autopilot's own judgement (how early, how far, how often); what the hero and the
// level can do it reads from them (autopilot::View).
constexpr float kJumpLead = 0.24f;      // jump this long before an enemy would touch
constexpr float kThreatRange = 9.0f;    // walking enemies this close ahead are met head-on
constexpr float kJumpCooldown = 0.3f;   // one press per jump, not one per frame
constexpr float kJumpMargin = 0.1f;     // a flyer this far above the top of a jump still meets it
constexpr float kAirTime = 1.5f;
constexpr float kChaseRange = 7.0f;     // a walking enemy going away this close is not followed        // a ground jump's time in the air, s, with room to spare
constexpr const char* kJump = "Jump";   // the hero's operation bound to the jump button

using autopilot::Box;

}  // namespace

void Autopilot::Describe(sf::TypeBuilder<Autopilot>& t) {
  t.Field("quitWhenDone", &Autopilot::quitWhenDone).Field("outcome", &Autopilot::outcome);
}

bool Autopilot::Plays(sf::World& world) {
  return world.FindComponent<FoodSpawner>() != nullptr && world.FindComponent<Player>() != nullptr;
}

void Autopilot::Start() {
  sf::World& world = GetWorld();
  // The controls a player would use: the scene's joystick and the button bound to the
  // hero's jump.
  run_.Begin(world, world.Find("Player") && run_.pad.Find(world, "Player", {kJump}),
             "hero with a joystick and a jump button");
  if (run_.Finished()) outcome = "unfinished";
}

void Autopilot::Update() {
  if (run_.Finished()) return;
  sf::World& world = GetWorld();
  const bool seen = autopilot::LookAtHero(world, view_);
  const autopilot::Hero& hero = view_.hero;
  if (hero.player) lastHealth_ = hero.player->Health;
  lastCount_ = FoodSpawner::num;
  // The first live spawner stays the first one until it is gone: objects keep their order.
  sf::GameObject* spawnerObject = spawner_ ? world.Resolve(spawner_) : nullptr;
  auto* spawner = spawnerObject ? spawnerObject->GetComponent<FoodSpawner>() : world.FindComponent<FoodSpawner>();
  spawner_ = spawner ? spawner->Object().Id() : 0;
  if (spawner) target_ = spawner->winCount;
  if (firstSeen_.size() > 64)
    std::erase_if(firstSeen_, [&world](const auto& entry) { return world.Resolve(entry.first) == nullptr; });
  if (FoodSpawner::win) return Finish("won");
  if (!hero.player || hero.player->isDead) return Finish("lost");
  if (!seen) return;
  // The food and the enemies matter only to a decision on the ground (Decide).
  if (hero.grounded) autopilot::LookAround(world, view_);
  Steer(Decide(view_));
}

Autopilot::Plan Autopilot::Decide(const autopilot::View& view) {
  Plan plan;
  const autopilot::Hero& hero = view.hero;
  const Box& h = hero.box;
  // In the air the direction of the take-off holds: turning back mid-jump lands on
  // what the jump was clearing.
  if (!hero.grounded) {
    plan.run = airRun_;
    return plan;
  }
  float targetX = h.centre.x;
  if (ChooseFood(view, targetX) < std::numeric_limits<float>::infinity()) {
    const float dx = targetX - h.centre.x;
    if (std::fabs(dx) > 0.25f) plan.run = dx > 0.0f ? 1.0f : -1.0f;
  }

  const float feet = h.Bottom();
  const float jumpReach = hero.jumpReach + kJumpMargin;
  bool walkerAhead = false;
  bool walkerAway = false;
  bool flyerNear = false;
  for (const autopilot::Walker& walker : view.walkers) {
    const Box& e = walker.box;
    const float gap = e.Left() - h.Right();
    if (walker.flies) {
      // A flyer that a jump now would meet (up to the jump's reach above the feet)
      // before it lands: no jumping, and off any platform. Both move while the hero
      // is in the air, so what counts is where the flyer is against the hero from the
      // take-off to the landing, whichever way each goes.
      const bool inReach = e.Bottom() < feet + h.half.y * 2.0f + jumpReach && e.Top() > feet;
      if (!inReach) continue;
      const float speed = std::max(hero.runSpeed, std::fabs(hero.velocity.x));
      const float apart = e.centre.x - h.centre.x;
      const float later = apart + (walker.velocityX - plan.run * speed) * kAirTime;
      const float touch = h.half.x + e.half.x + 1.0f;
      if ((apart > 0.0f) != (later > 0.0f) || std::min(std::fabs(apart), std::fabs(later)) < touch) flyerNear = true;
      continue;
    }
    const bool sameLevel = e.Bottom() < h.Top() && e.Top() > feet;
    // One that has passed and walks on toward -x, the way the hero runs: running
    // into its back, or landing on it from a jump over a hazard, hurts. Let it go.
    const float behind = h.Left() - e.Right();
    if (sameLevel && plan.run < 0.0f && behind > -h.half.x && behind < kChaseRange) walkerAway = true;
    if (!sameLevel || gap < -h.half.x * 2.0f || gap > kThreatRange) continue;
    // Walking enemies come from +x. Meet the nearest one head-on so that it passes
    // under the jump quickly, and jump just before it would touch.
    walkerAhead = true;
    if (plan.run <= 0.0f) plan.run = 1.0f;
    const float closing = plan.run * std::max(hero.runSpeed, std::fabs(hero.velocity.x)) - walker.velocityX;
    if (closing > 0.1f && gap / closing < kJumpLead) plan.jump = true;
  }
  if (walkerAway && !walkerAhead) plan.run = 0.0f;
  if (!plan.jump && HazardAhead(view, plan.run)) {
    if (flyerNear && !walkerAhead) plan.run = 0.0f;  // wait for the flyer to pass
    else plan.jump = true;
  }
  if (flyerNear && !walkerAhead) {
    plan.jump = false;
    if (feet > 1.0f) plan.run = OffPlatform(view);
  }
  return plan;
}

// Which way the nearest edge of the platform under the hero is (-1 or +1).
float Autopilot::OffPlatform(const autopilot::View& view) {
  const sf::Vec2 at = view.hero.box.centre;
  float floorY = 0.0f;
  const sf::GameObject* floor = autopilot::FloorBelow(GetWorld(), view, at, 3.0f, floorY);
  Box p;
  // Past the edge with the feet still on it: keep going the same way.
  if (!floor || !autopilot::BoxOf(*floor, p)) return airRun_ != 0.0f ? airRun_ : -1.0f;
  return at.x - p.Left() < p.Right() - at.x ? -1.0f : 1.0f;
}

// The food piece the hero can reach soonest, by the time it takes (running, or
// waiting under a piece still falling); infinity when there is none worth going for.
float Autopilot::ChooseFood(const autopilot::View& view, float& targetX) {
  sf::World& world = GetWorld();
  const double now = world.Time().time;
  const autopilot::Hero& hero = view.hero;
  const float feetY = hero.box.Bottom();
  const float speed = std::max(hero.runSpeed, std::fabs(hero.velocity.x));
  float best = std::numeric_limits<float>::infinity();
  for (const autopilot::FoodPiece& piece : view.food) {
    const auto seen = firstSeen_.emplace(piece.id, now).first->second;
    // Food that lands on a platform above the hero or on a hazard is left alone.
    float floorY = 0.0f;
    if (autopilot::FloorBelow(world, view, piece.at, 40.0f, floorY) && floorY > feetY + 0.6f) continue;
    const bool nearHazard = std::any_of(view.hazards.begin(), view.hazards.end(), [&piece](const Box& z) {
      return std::fabs(z.centre.x - piece.at.x) < z.half.x + 0.7f;
    });
    if (nearHazard) continue;
    const float reach = std::fabs(piece.at.x - hero.box.centre.x) / speed;
    const float left = view.foodLifetime - static_cast<float>(now - seen);
    if (reach > left - 0.3f) continue;
    if (reach < best) {
      best = reach;
      targetX = piece.at.x;
    }
  }
  return best;
}

bool Autopilot::HazardAhead(const autopilot::View& view, float run) const {
  if (run == 0.0f) return false;
  const Box& h = view.hero.box;
  for (const Box& z : view.hazards) {
    if (z.Bottom() > h.Top() || z.Top() < h.Bottom()) continue;
    const float gap = run > 0.0f ? z.Left() - h.Right() : h.Left() - z.Right();
    // Far enough out that the feet are above the hazard when they reach it; a hero
    // already against it jumps at once rather than pushing into it.
    const float reach = std::max(1.2f, std::fabs(view.hero.velocity.x) * kJumpLead);
    if (gap > -2.0f * h.half.x && gap < reach + 0.25f) return true;
  }
  return false;
}

// The joystick is mounted half turned: pushing toward +x reads as a negative axis.
void Autopilot::Steer(const Plan& plan) {
  sf::World& world = GetWorld();
  run_.pad.Hold(world, -plan.run, 0.0f);
  if (!plan.jump) airRun_ = plan.run;
  const double now = world.Time().time;
  if (!plan.jump || now - lastJump_ < kJumpCooldown) return;
  if (!run_.pad.Press(world, kJump)) return;
  lastJump_ = now;
  airRun_ = plan.run;
}

void Autopilot::Finish(const std::string& result) {
  if (run_.Finished()) return;
  outcome = result;
  sf::World& world = GetWorld();
  char details[160];
  std::snprintf(details, sizeof details, "food %d / %d, game time %.1f s, health %g", lastCount_, target_,
                run_.Elapsed(world), static_cast<double>(std::max(0.0f, lastHealth_)));
  run_.Finish(world, result, details, quitWhenDone);
}

void Autopilot::OnDisable() { Finish("unfinished"); }

}  // namespace game

#include "arcade/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "arcade/FoodSpawner.h"
#include "arcade/Player.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game {

namespace {

// The autopilot's own judgement (how far ahead it looks, how close it lets things come);
// what the hero and the level can do it reads from them (autopilot::View).
constexpr float kStep = 1.0f / 30.0f;   // the look-ahead's time step, s
constexpr float kWalkAhead = 1.2f;      // how far ahead a run without a jump is looked at, s
constexpr float kSafeWalk = 0.45f;      // a run that touches nothing this long can still turn into a jump
constexpr float kAfterLanding = 1.0f;   // how long after a landing a jump is looked at, s
constexpr float kLandingRoom = 0.2f;    // a jump must land at least this long before anything touches
constexpr float kWalkerMargin = 0.5f;   // room kept around an enemy's box, m
constexpr float kHazardLead = 0.24f;    // jump this long before the hero would reach a hazard
constexpr float kFlyerMargin = 0.6f;    // room kept around a dragon's box, m
constexpr float kHazardMargin = 0.1f;   // room kept around a hazard's box, m
constexpr float kSpawnSlack = 0.3f;     // how far off the dragon spawner's clock may be, s
constexpr float kDragonFast = 10.0f;    // the speeds an unseen dragon is feared at, m/s
constexpr float kDragonSlow = 6.0f;
constexpr float kEdgeNotice = 0.15f;    // a run that leaves a platform later than this can still stop, s
constexpr float kJumpCooldown = 0.3f;   // one press per jump, not one per frame
constexpr float kPressAgain = 0.05f;    // a press that did not make a jump is tried again after this, s
constexpr float kRising = 1.0f;         // a vertical speed above this is a jump under way, m/s
constexpr float kClimbCost = 1.0f;      // what a jump up onto a platform costs on the way to food, s
constexpr float kClimbRoom = 0.2f;      // a platform is climbed when the jump reaches this far above it, m
constexpr float kClimbRunUp = 4.2f;     // how far out from a platform's edge a jump onto it starts, m
constexpr float kShelterAhead = 30.0f;  // a walking enemy this far to the right is waited out on a platform, m
constexpr float kOnPlatform = 1.0f;     // feet this high stand on a platform, m
constexpr const char* kJump = "Jump";   // the hero's operation bound to the jump button

using autopilot::Box;

}  // namespace

void Autopilot::Describe(sf::TypeBuilder<Autopilot>& t) {
  t.Field("quitWhenDone", &Autopilot::quitWhenDone).Field("style", &Autopilot::style).Field("outcome", &Autopilot::outcome);
}

// A new player: a quarter of a second from something happening to acting on it, a stop
// within a good half metre of where the food will land, one jump in four up to 0.2 s
// late, and no more of the level than the screen shows.
Autopilot::Handicap Autopilot::HandicapOf(const std::string& style) {
  Handicap h;
  if (style == "novice") {
    h.reaction = 0.25f;
    h.aimSpread = 0.6f;
    h.lateJumpChance = 0.25f;
    h.lateJumpMax = 0.2f;
    h.onScreenOnly = true;
  }
  return h;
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
  handicap_ = HandicapOf(style);
  dice_.seed(static_cast<std::uint32_t>(sf::random::CurrentSeed() * 0x9E3779B97F4A7C15ull >> 32));
}

void Autopilot::Update() {
  if (run_.Finished()) return;
  sf::World& world = GetWorld();
  const bool seen = autopilot::LookAtHero(world, view_);
  const autopilot::Hero& hero = view_.hero;
  if (hero.player) {
    lastHealth_ = hero.player->Health;
    lastHurtBy_ = hero.player->hurtBy;
  }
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
  if (handicap_.reaction > 0.0f) {
    LookLate(world);
  } else if (hero.grounded) {
    autopilot::LookAround(world, view_);
  }
  Steer(Decide(view_));
}

// A novice knows where its own hero is and what its hand does, but what happens around
// it reaches it a reaction time late: it plans on the level as it was then.
void Autopilot::LookLate(sf::World& world) {
  const double now = world.Time().time;
  autopilot::View fresh = view_;
  autopilot::LookAround(world, fresh);
  if (handicap_.onScreenOnly) {
    autopilot::LookAtScreen(world, fresh);
    autopilot::KeepOnScreen(fresh);
  }
  seen_.push_back({now, std::move(fresh)});
  while (seen_.size() > 1 && seen_[1].at <= now - handicap_.reaction) seen_.pop_front();
  const autopilot::Hero hero = view_.hero;
  view_ = seen_.front().view;
  view_.hero = hero;
}

namespace {

bool Overlap(const Box& a, const Box& b, float margin) {
  return std::fabs(a.centre.x - b.centre.x) < a.half.x + b.half.x + margin &&
         std::fabs(a.centre.y - b.centre.y) < a.half.y + b.half.y + margin;
}

}  // namespace

// When the hero, running at `run` from now (and jumping at once when `jump`), would first
// touch an enemy, or come down on a hazard, s from now; infinity when nothing within the
// look-ahead.
// Enemies keep their speed, the hero its tuning's jump arc; the walls stop it.
float Autopilot::FirstTouch(const autopilot::View& view, float run, bool jump) {
  const autopilot::Hero& hero = view.hero;
  const Box& h = hero.box;
  const float airTime = jump && hero.gravity > 0.0f ? 2.0f * hero.jumpSpeed / hero.gravity : 0.0f;
  const float horizon = jump ? airTime + kAfterLanding : kWalkAhead;
  const float lo = view.wallLeft + h.half.x;
  const float hi = view.wallRight - h.half.x;
  // The next dragon: the spawner flies one at its start and one every interval after.
  // One flown a moment ago may not show yet.
  float nextDragon = std::numeric_limits<float>::infinity();
  if (view.dragons && view.dragonInterval > 0.0f) {
    const float since = static_cast<float>(std::fmod(run_.Elapsed(GetWorld()), view.dragonInterval));
    nextDragon = since < 2.0f * kSpawnSlack ? -since - kSpawnSlack : view.dragonInterval - since - kSpawnSlack;
  }
  Box me = h;
  fallsAt_ = std::numeric_limits<float>::infinity();
  landsAt_ = -std::numeric_limits<float>::infinity();
  float vy = jump ? hero.jumpSpeed : 0.0f;
  for (float t = kStep; t <= horizon; t += kStep) {
    // The walls stop it, and so does a platform's side (a jump that meets one drops
    // straight down beside it).
    const float wasX = me.centre.x;
    me.centre.x = std::clamp(me.centre.x + run * hero.speed * kStep, std::min(lo, h.centre.x), std::max(hi, h.centre.x));
    for (const Box& f : view.floors) {
      const bool level = me.Bottom() < f.Top() - 0.05f && me.Top() > f.Bottom() + 0.05f;
      if (level && std::fabs(me.centre.x - f.centre.x) < f.half.x + h.half.x && std::fabs(wasX - f.centre.x) >= f.half.x + h.half.x)
        me.centre.x = wasX;
    }
    // Gravity has it; the ground and the platforms stop it from above and from below
    // (a jump under a platform bumps its head and comes down early).
    const float wasTop = me.Top();
    const float wasBottom = me.Bottom();
    vy -= hero.gravity * kStep;
    me.centre.y += vy * kStep;
    bool standing = false;
    for (const Box& f : view.floors) {
      if (std::fabs(me.centre.x - f.centre.x) >= f.half.x + h.half.x - 0.05f) continue;
      if (vy > 0.0f && wasTop <= f.Bottom() + 0.01f && me.Top() > f.Bottom()) {
        me.centre.y = f.Bottom() - h.half.y;
        vy = 0.0f;
      } else if (vy <= 0.0f && wasBottom >= f.Top() - 0.05f && me.Bottom() < f.Top()) {
        me.centre.y = f.Top() + h.half.y;
        vy = 0.0f;
        standing = true;
      }
    }
    if (!jump && !standing && t < fallsAt_) fallsAt_ = t;
    if (jump && standing && landsAt_ == -std::numeric_limits<float>::infinity()) landsAt_ = me.Bottom();
    for (const autopilot::Walker& walker : view.walkers) {
      Box e = walker.box;
      // One just made has not moved yet: it is feared at a dragon's speeds.
      if (walker.flies && std::fabs(walker.velocityX) < 0.5f) {
        const float front = e.Left() - kDragonFast * t;
        const float back = e.Right() - kDragonSlow * t;
        e.centre.x = 0.5f * (front + back);
        e.half.x = 0.5f * (back - front);
      } else {
        e.centre.x += walker.velocityX * t;
      }
      if (Overlap(me, e, walker.flies ? kFlyerMargin : kWalkerMargin)) return t;
    }
    // A dragon not yet flown, somewhere in its band of heights.
    if (t > nextDragon) {
      const float flown = t - nextDragon;
      const float front = view.dragonFrom.x - kDragonFast * flown;
      const float back = view.dragonFrom.x - kDragonSlow * flown + 2.0f * kSpawnSlack * kDragonSlow;
      if (me.Right() + kWalkerMargin > front - 1.0f && me.Left() - kWalkerMargin < back + 1.0f &&
          me.Top() + kWalkerMargin > view.dragonMinY - 0.5f && me.Bottom() - kWalkerMargin < view.dragonMaxY + 0.5f)
        return t;
    }
    // Hazards ahead are jumped at the right moment (HazardAhead); what counts here is
    // not meeting one in a jump (a jump from too close clips it on the way up) or
    // coming down on one off a platform's edge.
    if (!jump && standing) continue;
    for (const Box& z : view.hazards)
      if (Overlap(me, z, kHazardMargin)) return t;
  }
  return std::numeric_limits<float>::infinity();
}

// Whether running at `run` keeps off everything for long enough to think again; a run
// off a platform's edge is a commitment, so nothing may touch it on the way down.
bool Autopilot::WalkIsSafe(const autopilot::View& view, float run) {
  const float touch = FirstTouch(view, run, false);
  if (touch <= kSafeWalk) return false;
  return fallsAt_ > kEdgeNotice || touch == std::numeric_limits<float>::infinity();
}

Autopilot::Plan Autopilot::Decide(const autopilot::View& view) {
  Plan plan;
  const autopilot::Hero& hero = view.hero;
  const Box& h = hero.box;
  // In the air the direction of the take-off holds: turning back mid-jump lands on
  // what the jump was clearing. So it does once the jump has begun, while the feet are
  // still near the ground.
  const bool takingOff = GetWorld().Time().time - lastJump_ < kJumpCooldown && hero.velocity.y > kRising;
  if (!hero.grounded || takingOff) {
    plan.run = airRun_;
    return plan;
  }
  float want = 0.0f;
  float targetX = h.centre.x;
  climbTo_ = -1e9f;
  targetFloor_ = -1e9f;
  const bool food = ChooseFood(view, targetX) < std::numeric_limits<float>::infinity();
  // A walking enemy still to come from the right: it passes under a platform. On one,
  // the hero stays up there; on the ground it climbs the nearest one it can.
  const bool waveComing = std::any_of(view.walkers.begin(), view.walkers.end(), [&h](const autopilot::Walker& w) {
    return !w.flies && w.velocityX < -0.5f && w.box.Right() > h.Left() - 0.5f && w.box.Left() - h.Right() < kShelterAhead;
  });
  if (waveComing && h.Bottom() > kOnPlatform) {
    if (!food || std::fabs(targetFloor_ - h.Bottom()) > 0.3f) targetX = h.centre.x;
    climbTo_ = -1e9f;
  } else if (waveComing) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Box& f : view.floors) {
      const float up = f.Top() - h.Bottom();
      if (up < 0.6f || up > hero.jumpReach - kClimbRoom || !ClimbIsClear(view, f.centre.x, f.Top())) continue;
      if (std::fabs(f.centre.x - h.centre.x) < nearest) {
        nearest = std::fabs(f.centre.x - h.centre.x);
        climbTo_ = f.Top();
        targetX = f.centre.x;
      }
    }
  }
  if (std::fabs(targetX - h.centre.x) > 0.25f) want = targetX > h.centre.x ? 1.0f : -1.0f;
  const float airTime = hero.gravity > 0.0f ? 2.0f * hero.jumpSpeed / hero.gravity : 0.0f;
  // Food on a platform: up from a run-up, when the jump comes down on that platform
  // and meets nothing; from too near or from under it, out first.
  if (climbTo_ > -1e8f) {
    const float way = targetX > h.centre.x ? 1.0f : -1.0f;
    if (FirstTouch(view, way, true) > airTime + kLandingRoom && std::fabs(landsAt_ - climbTo_) < 0.15f) {
      plan.run = way;
      plan.jump = true;
      return plan;
    }
    for (const Box& f : view.floors) {
      if (std::fabs(f.Top() - climbTo_) > 0.15f || targetX < f.Left() - 0.5f || targetX > f.Right() + 0.5f) continue;
      const float room = kClimbRunUp + h.half.x;
      if (h.centre.x > f.Left() - room && h.centre.x < f.Right() + room)
        want = h.centre.x < f.centre.x ? -1.0f : 1.0f;
      break;
    }
  }
  // The food's way while no enemy comes near on it, over the hazards on the way.
  plan.run = want;
  if (WalkIsSafe(view, want)) {
    if (!HazardAhead(view, want)) return plan;
    // A hazard ahead: over it, unless the jump would meet it or a dragon. Too close
    // to clear it, back off for a run-up; else wait.
    if (FirstTouch(view, want, true) > airTime + kLandingRoom) {
      plan.jump = true;
      return plan;
    }
    if (want != 0.0f && WalkIsSafe(view, -want) && !HazardAhead(view, -want)) {
      plan.run = -want;
      return plan;
    }
    if (WalkIsSafe(view, 0.0f)) {
      plan.run = 0.0f;
      return plan;
    }
  }

  // Something comes: the ways to go, the food's first, standing next.
  std::vector<float> ways{want};
  for (float way : {0.0f, -1.0f, 1.0f})
    if (way != want) ways.push_back(way);
  // A jump that clears it and lands with the most room before the next thing.
  float bestJump = airTime + kLandingRoom;
  bool jump = false;
  for (float way : ways) {
    const float touch = FirstTouch(view, way, true);
    if (touch > bestJump) {
      bestJump = touch;
      plan.run = way;
      jump = true;
    }
  }
  if (jump) {
    plan.jump = true;
    return plan;
  }
  // Else wait or back away while that keeps it off; else whatever touches latest.
  float best = -1.0f;
  for (float way : ways) {
    const float touch = FirstTouch(view, way, false);
    if (WalkIsSafe(view, way) && !HazardAhead(view, way)) {
      plan.run = way;
      return plan;
    }
    if (touch > best) {
      best = touch;
      plan.run = way;
    }
  }
  for (float way : ways) {
    const float touch = FirstTouch(view, way, true);
    if (touch > best) {
      best = touch;
      plan.run = way;
      plan.jump = true;
    }
  }
  return plan;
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
    std::uniform_real_distribution<float> aim(-handicap_.aimSpread, handicap_.aimSpread);
    const auto [sighting, fresh] = firstSeen_.try_emplace(piece.id, Sighting{now, 0.0f});
    if (fresh && handicap_.aimSpread > 0.0f) sighting->second.aim = aim(dice_);
    const double seen = sighting->second.at;
    // Food that lands on a platform above the hero is fetched with a jump up when the
    // jump reaches it; food on a hazard is left alone.
    float floorY = 0.0f;
    float climb = 0.0f;
    if (autopilot::FloorBelow(world, view, piece.at, 40.0f, floorY) && floorY > feetY + 0.6f) {
      // Only from the ground: a platform's jump reaches the dragons' heights.
      if (feetY > kOnPlatform || floorY > feetY + hero.jumpReach - kClimbRoom || !ClimbIsClear(view, piece.at.x, floorY))
        continue;
      climb = kClimbCost;
    }
    const bool nearHazard = std::any_of(view.hazards.begin(), view.hazards.end(), [&piece](const Box& z) {
      return std::fabs(z.centre.x - piece.at.x) < z.half.x + 0.7f;
    });
    if (nearHazard) continue;
    const float reach = std::fabs(piece.at.x - hero.box.centre.x) / speed + climb;
    const float left = view.foodLifetime - static_cast<float>(now - seen);
    if (reach > left - 0.3f) continue;
    if (reach < best) {
      best = reach;
      climbTo_ = climb > 0.0f ? floorY : -1e9f;
      targetFloor_ = floorY;
      // The aim is rough while the piece falls; one lying on the ground is walked onto.
      targetX = piece.at.x + (piece.at.y > feetY + 1.5f ? sighting->second.aim : 0.0f);
    }
  }
  return best;
}

// Whether the platform at `floorY` under `x` has room for a run-up on the hero's side:
// no hazard to jump over on the way out and back.
bool Autopilot::ClimbIsClear(const autopilot::View& view, float x, float floorY) const {
  const Box& h = view.hero.box;
  for (const Box& f : view.floors) {
    if (std::fabs(f.Top() - floorY) > 0.15f || x < f.Left() - 0.5f || x > f.Right() + 0.5f) continue;
    const float room = kClimbRunUp + 2.0f * h.half.x + 1.0f;
    const float from = h.centre.x < f.centre.x ? f.Left() - room : f.Right();
    const float to = h.centre.x < f.centre.x ? f.Left() : f.Right() + room;
    return std::none_of(view.hazards.begin(), view.hazards.end(),
                        [&](const Box& z) { return z.Right() > from && z.Left() < to; });
  }
  return false;
}

bool Autopilot::HazardAhead(const autopilot::View& view, float run) const {
  if (run == 0.0f) return false;
  const Box& h = view.hero.box;
  for (const Box& z : view.hazards) {
    if (z.Bottom() > h.Top() || z.Top() < h.Bottom()) continue;
    const float gap = run > 0.0f ? z.Left() - h.Right() : h.Left() - z.Right();
    // Far enough out that the feet are above the hazard when they reach it; a hero
    // already against it jumps at once rather than pushing into it.
    const float reach = std::max(1.2f, std::fabs(view.hero.velocity.x) * kHazardLead);
    if (gap > -2.0f * h.half.x && gap < reach + 0.25f) return true;
  }
  return false;
}

// A novice's jump now and then comes a little late: the press waits, the run goes on.
void Autopilot::Steer(const Plan& decided) {
  Plan plan = decided;
  const double now = GetWorld().Time().time;
  if (handicap_.lateJumpChance > 0.0f) {
    if (lateJumpAt_ >= 0.0) {
      plan.jump = now >= lateJumpAt_;
      if (plan.jump) lateJumpAt_ = -1.0;
    } else if (plan.jump && std::uniform_real_distribution<float>(0.0f, 1.0f)(dice_) < handicap_.lateJumpChance) {
      lateJumpAt_ = now + std::uniform_real_distribution<float>(0.05f, handicap_.lateJumpMax)(dice_);
      plan.jump = false;
    }
  }
  Act(plan);
}

// The joystick is mounted half turned: pushing toward +x reads as a negative axis.
void Autopilot::Act(const Plan& plan) {
  sf::World& world = GetWorld();
  run_.pad.Hold(world, -plan.run, 0.0f);
  if (!plan.jump) airRun_ = plan.run;
  const double now = world.Time().time;
  if (!plan.jump) return;
  // A press while the feet are still coming down does nothing (the hero is not on the
  // ground yet): it waits for them. One jump under way is not pressed again, but a
  // press that did not take is, a moment later.
  const float vy = view_.hero.velocity.y;
  if (vy < -kRising || now - lastJump_ < kPressAgain) return;
  if (now - lastJump_ < kJumpCooldown && vy > kRising) return;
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
  std::string line = details;
  if (result == "lost" && !lastHurtBy_.empty()) line += ", hurt by " + lastHurtBy_;
  run_.Finish(world, result, line, quitWhenDone);
}

void Autopilot::OnDisable() { Finish("unfinished"); }

}  // namespace game

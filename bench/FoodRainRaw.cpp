// The floor: the food rain written directly on Box2D, with the least bookkeeping that
// the workload needs.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <vector>

#include "FoodRain.h"
#include "platform/core/Random.h"

namespace bench {
namespace {

enum class Kind : std::uintptr_t { Ground = 1, Hero, Food, Enemy };

// What a body's user data points to. A thing is first marked dead and its body destroyed at the
// end of the frame.
struct Thing {
  Kind kind;
  b2Body* body;
  double dies;
  bool dead = false;
};

// BeginContact runs inside b2World::Step, while the world is locked and no body may be destroyed.
// The listener therefore only notes the eaten food, and RunRawBox2D deals with it after the step.
class Listener : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    ++begun;
    // Never null, because every body goes through add, which sets the pointer before the next
    // step.
    auto* a = reinterpret_cast<Thing*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<Thing*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
    // Box2D does not say which party is fixture A, so both orders are tested.
    if (a->kind == Kind::Hero && b->kind == Kind::Food) eaten.push_back(b);
    if (b->kind == Kind::Hero && a->kind == Kind::Food) eaten.push_back(a);
  }
  long begun = 0;
  std::vector<Thing*> eaten;
};

// Takes half-extents. The shape may live on the stack because CreateFixture makes its own copy of
// it.
b2Body* MakeBox(b2World& world, b2BodyType type, float x, float y, float hx, float hy, bool fixedRotation) {
  b2BodyDef def;
  def.type = type;
  def.position.Set(x, y);
  def.fixedRotation = fixedRotation;
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = 0.4f;
  body->CreateFixture(&fixture);
  return body;
}

}  // namespace

FoodRainResult RunRawBox2D(const FoodRainConfig& config) {
  const auto begin = std::chrono::steady_clock::now();
  FoodRainResult result;
  // The same generator and seed as the engine run, so both drop the same food.
  sf::random::Seed(config.seed);

  b2World world(b2Vec2(0.0f, -9.81f));
  Listener listener;
  world.SetContactListener(&listener);

  std::deque<Thing> storage;  // stable addresses for user data
  std::vector<Thing*> live;
  auto add = [&](Kind kind, b2Body* body, double dies) {
    storage.push_back({kind, body, dies});
    Thing* t = &storage.back();
    body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(t);
    live.push_back(t);
    return t;
  };
  add(Kind::Ground, MakeBox(world, b2_staticBody, 0.0f, -0.5f, 20.0f, 0.5f, false), INFINITY);
  Thing* hero = add(Kind::Hero, MakeBox(world, b2_dynamicBody, 0.0f, 1.0f, 0.4f, 0.8f, true), INFINITY);

  double time = 0.0;
  double accumulator = 0.0;
  double nextFood = config.foodInterval;
  double nextEnemy = kEnemyInterval;
  double fixedTime = 0.0;
  const long frames = std::lround(config.seconds / kFrame);
  for (long frame = 0; frame < frames; ++frame) {
    time += kFrame;
    accumulator += kFrame;
    // A frame of 1/60 s is shorter than a step of 0.02 s, so some frames make no step. The first
    // leaves about 0.0167 s waiting and the second brings it to 0.0333 s, enough for one step with
    // 0.0133 s left over; in all, six frames make five steps.
    while (accumulator + 1e-9 >= kStep) {
      accumulator -= kStep;
      fixedTime += kStep;
      const b2Vec2 v = hero->body->GetLinearVelocity();
      hero->body->SetLinearVelocity(b2Vec2(std::sin(fixedTime) >= 0.0 ? 8.0f : -8.0f, v.y));
      world.Step(kStep, 8, 3);
      for (Thing* food : listener.eaten) {
        // The body stays in the world until the end of the frame, so a piece listed more than once
        // is still counted once.
        if (food->dead) continue;
        food->dead = true;
        ++result.foodEaten;
      }
      listener.eaten.clear();
    }
    // Runs after the steps, so the speed set here acts from the next step on. An enemy made
    // further down gets its first push in the next frame.
    for (Thing* t : live) {
      if (t->kind != Kind::Enemy || t->dead) continue;
      const b2Vec2 v = t->body->GetLinearVelocity();
      t->body->SetLinearVelocity(b2Vec2(-5.0f, v.y));
    }
    while (nextFood <= time + 1e-9) {
      nextFood += config.foodInterval;
      add(Kind::Food, MakeBox(world, b2_dynamicBody, sf::random::Range(-18.0f, 18.0f), 20.0f, 0.25f, 0.25f, false),
          time + kFoodLifetime);
      ++result.foodMade;
    }
    while (nextEnemy <= time + 1e-9) {
      nextEnemy += kEnemyInterval;
      add(Kind::Enemy, MakeBox(world, b2_dynamicBody, 19.0f, 1.0f, 0.6f, 0.6f, true), time + kEnemyLifetime);
    }
    for (Thing* t : live)
      if (t->dies <= time + 1e-9) t->dead = true;
    // Bodies are destroyed here, outside Step, when the world is unlocked. Only the pointer leaves
    // live; the Thing stays in storage, so its address is not reused by a later one.
    std::erase_if(live, [&](Thing* t) {
      if (!t->dead) return false;
      world.DestroyBody(t->body);
      return true;
    });
    // Sampled after the removals, with the ground and the hero included.
    result.peakBodies = std::max<long>(result.peakBodies, world.GetBodyCount());
  }
  result.contactsBegun = listener.begun;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return result;
}

}  // namespace bench

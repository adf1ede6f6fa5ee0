/*
 * Drives coroutines and delayed calls through a world in simulated time and checks when they
 * start, resume and end. Small components expose flags and counters that their routines change, so
 * a test sees progress by running the world for some seconds and reading them. The number of live
 * routines is checked as well, since a routine that ended or lost its object must leave the
 * world's count.
 */
#include <gtest/gtest.h>

#include "core/CoreFixtures.h"

namespace sf {
namespace {

using test::kFrame;
using test::RunFrames;
using test::RunSeconds;

// A speed boost in the shape the game writes them: set a flag, wait, clear it.
class Booster : public Component {
  SF_COMPONENT(Booster)
  static void Describe(TypeBuilder<Booster>& t) { t.Method("Boost", &Booster::Boost); }

  void Boost() { StartRoutine(BoostRoutine()); }
  Routine BoostRoutine() {
    boosted = true;
    ++begun;
    // Everything above runs inside the StartRoutine call; what follows runs in a later frame, and
    // not at all if the object goes first.
    co_await Wait{duration};
    boosted = false;
    ++ended;
  }

  float duration = 3.0f;
  bool boosted = false;
  int begun = 0;
  int ended = 0;
};

// A spawner that repeats by starting a new instance at the end of each step and stops
// once its flag is set at the top of a step.
class RestartingSpawner : public Component {
  SF_COMPONENT(RestartingSpawner)
  static void Describe(TypeBuilder<RestartingSpawner>&) {}

  void Start() override { StartRoutine(Spawn()); }
  Routine Spawn() {
    // The flag is read only here, so setting it during the wait still lets that step spawn once
    // more.
    if (stop) co_return;
    co_await Wait{1.0f};
    ++spawned;
    // The new instance runs to its own wait inside this call, then this one ends, so the count
    // settles back at one.
    StartRoutine(Spawn());
  }

  bool stop = false;
  int spawned = 0;
};

// Delayed calls, once and repeating.
class Caller : public Component {
  SF_COMPONENT(Caller)
  static void Describe(TypeBuilder<Caller>& t) { t.Method("Splash", &Caller::Splash); }

  void Splash() { ++splashes; }
  void Tick() { ++ticks; }

  int splashes = 0;
  int ticks = 0;
};

TEST(Routines, FirstStepRunsBeforeStartReturns) {
  EngineWorld world;
  auto& b = world.CreateObject("Hero").AddComponent<Booster>();
  world.Wake();
  b.Boost();
  EXPECT_TRUE(b.boosted) << "the routine's first step ran inside the start call";
  EXPECT_EQ(b.begun, 1);
  EXPECT_EQ(world.RoutineCount(), 1u);
}

TEST(Routines, WaitCountsGameTimeAndFreezesAtScaleZero) {
  EngineWorld world;
  auto& b = world.CreateObject("Hero").AddComponent<Booster>();
  world.Wake();
  b.Boost();
  // The wait is 3 s: 2.9 s leave it just short, the frozen 10 s add nothing, and 0.2 s more take
  // it to 3.1.
  RunSeconds(world, 2.9f);
  EXPECT_TRUE(b.boosted);
  world.Time().timeScale = 0.0f;
  RunSeconds(world, 10.0f);
  EXPECT_TRUE(b.boosted) << "a paused game does not run out a wait";
  world.Time().timeScale = 1.0f;
  RunSeconds(world, 0.2f);
  EXPECT_FALSE(b.boosted);
  EXPECT_EQ(b.ended, 1);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, SideBySideInstancesEachClearTheFlagAndTheFirstToEndWins) {
  EngineWorld world;
  auto& b = world.CreateObject("Hero").AddComponent<Booster>();
  world.Wake();
  b.Boost();                // ends at t = 3
  RunSeconds(world, 2.0f);
  b.Boost();                // ends at t = 5
  EXPECT_EQ(world.RoutineCount(), 2u);
  RunSeconds(world, 1.1f);  // t = 3.1: the first has ended and cleared the flag
  EXPECT_FALSE(b.boosted);
  EXPECT_EQ(b.ended, 1);
  RunSeconds(world, 2.0f);  // t = 5.1
  EXPECT_EQ(b.ended, 2);
}

TEST(Routines, SpawnerRestartsItselfUntilItsFlagStopsIt) {
  EngineWorld world;
  auto& s = world.CreateObject("Spawner").AddComponent<RestartingSpawner>();
  RunSeconds(world, 5.05f);
  EXPECT_EQ(s.spawned, 5);
  EXPECT_EQ(world.RoutineCount(), 1u) << "one instance at a time, not a growing pile";
  s.stop = true;
  // The sixth spawn comes at about 6 s; the instance it starts sees the flag and returns without
  // waiting.
  RunSeconds(world, 3.0f);
  EXPECT_EQ(s.spawned, 6) << "the step already waiting finishes, the next one stops at its top";
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, EndWithTheirObjectAndAreNeverResumedAfter) {
  struct Case {
    const char* what;
    void (*end)(World&, GameObject&);
  };
  const Case cases[] = {
      {"destroyed", [](World& w, GameObject& o) { w.Destroy(o); }},
      {"deactivated", [](World&, GameObject& o) { o.SetActive(false); }},
      {"parent deactivated", [](World&, GameObject& o) { o.Parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineWorld world;
    GameObject& parent = world.CreateObject("Parent");
    GameObject& hero = world.CreateObject("Hero", &parent);
    auto& b = hero.AddComponent<Booster>();
    world.Wake();
    b.Boost();
    // Two instances, so ending the object must end each of its routines, not just the latest.
    b.Boost();
    RunSeconds(world, 1.0f);
    // The id is taken first because the references to the hero and its booster are dead once a
    // destroyed object is freed.
    const ObjectId heroId = hero.Id();
    c.end(world, hero);
    RunFrames(world, 1);
    EXPECT_EQ(world.RoutineCount(), 0u);
    if (world.Resolve(heroId)) {
      RunSeconds(world, 5.0f);
      EXPECT_EQ(b.ended, 0) << "the waits were never resumed";
      parent.SetActive(true);
      hero.SetActive(true);
      RunSeconds(world, 5.0f);
      EXPECT_EQ(b.ended, 0) << "showing the object again does not bring them back";
    } else {
      RunSeconds(world, 5.0f);  // ASan catches a resumed frame of a freed object
    }
  }
}

TEST(Routines, StartOnInactiveObjectDoesNotRun) {
  EngineWorld world;
  GameObject& hero = world.CreateObject("Hero");
  auto& b = hero.AddComponent<Booster>();
  world.Wake();
  hero.SetActive(false);
  // Not even the first step runs, so the flag stays clear and nothing is left waiting.
  b.Boost();
  EXPECT_FALSE(b.boosted);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(DelayedCalls, OnceAndRepeatingRunInGameTime) {
  EngineWorld world;
  auto& c = world.CreateObject("Splash").AddComponent<Caller>();
  world.Wake();
  c.Invoke(&Caller::Splash, 2.0f);
  c.InvokeRepeating(&Caller::Tick, 1.0f, 0.5f);
  RunSeconds(world, 1.95f);
  EXPECT_EQ(c.splashes, 0);
  EXPECT_EQ(c.ticks, 2);  // t = 1.0 and 1.5
  RunSeconds(world, 0.1f);
  EXPECT_EQ(c.splashes, 1);
  // The ticks fall at 1.0, 1.5 and 2.0 s; one more second of running time adds 2.5 and 3.0, which
  // makes five below.
  EXPECT_EQ(c.ticks, 3);
  world.Time().timeScale = 0.0f;
  RunSeconds(world, 10.0f);
  EXPECT_EQ(c.ticks, 3) << "delayed calls stop while time is frozen";
  world.Time().timeScale = 1.0f;
  RunSeconds(world, 1.0f);
  EXPECT_EQ(c.ticks, 5);
  EXPECT_EQ(c.splashes, 1) << "a single call runs once";
  c.CancelInvoke();
  RunSeconds(world, 2.0f);
  EXPECT_EQ(c.ticks, 5);
}

TEST(DelayedCalls, ByNameUseTheDescribedOperationAndEndWithTheObject) {
  EngineWorld world;
  GameObject& o = world.CreateObject("Splash");
  auto& c = o.AddComponent<Caller>();
  ComponentRegistry::Instance().Add<Caller>();
  world.Wake();
  // Splash is the name given in Caller's Describe; Tick has no such entry and is invoked by
  // pointer.
  c.Invoke("Splash", 0.5f);
  c.Invoke("NoSuchThing", 0.5f);  // logged, ignored
  RunSeconds(world, 0.6f);
  EXPECT_EQ(c.splashes, 1);
  c.InvokeRepeating(&Caller::Tick, 0.1f, 0.1f);
  // No frame has run since the repeat was set up, so its first call is still pending when the
  // object goes.
  world.Destroy(o);
  RunSeconds(world, 1.0f);  // ASan catches a call on a freed component
  EXPECT_EQ(world.Objects().size(), 0u);
}

}  // namespace
}  // namespace sf

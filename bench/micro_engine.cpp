// Micro-benchmarks of the engine paths that the food rain shows to be hot: making and
// destroying template objects, resuming routines, the per-frame hook pass and the
// ground test's overlap query.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/physics/Physics.h"

namespace {

using sf::GameObject;
using sf::EngineWorld;
using sf::World;

class Box : public sf::Template {
 public:
  const std::string& Name() const override { return name_; }
  GameObject& Build(World& world, sf::Vec3 position) const override {
    GameObject& o = world.CreateObject(name_);
    o.GetTransform().SetPosition(position);
    o.AddComponent<sf::physics::Rigidbody2D>();
    o.AddComponent<sf::physics::BoxCollider2D>().SetSize({0.5f, 0.5f});
    return o;
  }

 private:
  std::string name_ = "Food";
};

class Ticker : public sf::Component {
  SF_COMPONENT(Ticker)
  static void Describe(sf::TypeBuilder<Ticker>&) {}
  void Update() override { ++ticks; }
  long ticks = 0;
};

class Waiter : public sf::Component {
  SF_COMPONENT(Waiter)
  static void Describe(sf::TypeBuilder<Waiter>&) {}
  void Start() override { StartRoutine(Loop()); }
  sf::Routine Loop() {
    for (;;) co_await sf::NextFrame{};
  }
};

// Make a body-carrying template object and destroy it at the next safe point.
void BM_InstantiateAndDestroy(benchmark::State& state) {
  sf::log::SetQuiet(true);
  EngineWorld world;
  world.AddSystem(std::make_unique<sf::physics::PhysicsSystem>());
  Box box;
  for (auto _ : state) {
    GameObject& o = world.Instantiate(box, sf::Vec3{0, 10, 0});
    world.Destroy(o);
    // A real step, as every frame of a level has: Box2D keeps new proxies in a move
    // buffer until the next step, and a benchmark without steps measures that buffer.
    world.Frame(0.02f);
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

// One frame's hook pass over N objects with an Update.
void BM_UpdatePass(benchmark::State& state) {
  EngineWorld world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("T").AddComponent<Ticker>();
  world.Frame(0.0f);
  for (auto _ : state) world.Frame(0.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdatePass)->Arg(100)->Arg(1000)->Arg(10000);

// One frame resuming N routines that wait a frame each.
void BM_RoutineResume(benchmark::State& state) {
  EngineWorld world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("W").AddComponent<Waiter>();
  world.Frame(0.0f);
  for (auto _ : state) world.Frame(0.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Arg(10000);

// The hero's ground test among N resting boxes.
void BM_OverlapCircle(benchmark::State& state) {
  EngineWorld world;
  auto& physics = world.AddSystem(std::make_unique<sf::physics::PhysicsSystem>());
  Box box;
  for (int i = 0; i < state.range(0); ++i)
    world.Instantiate(box, sf::Vec3{static_cast<float>(i % 100) * 0.6f, static_cast<float>(i / 100) * 0.6f, 0});
  world.Frame(0.02f);
  for (auto _ : state)
    benchmark::DoNotOptimize(physics.OverlapCircleAny({30.0f, 0.3f}, 0.2f, sf::physics::kAllLayers));
}
BENCHMARK(BM_OverlapCircle)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();

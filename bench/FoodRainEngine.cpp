// The food rain on the engine's public API: objects, components, bodies, colliders,
// contact hooks, routines, templates and destroy-after-delay.
#include <chrono>
#include <cmath>
#include <memory>

#include "FoodRain.h"
#include "platform/core/Random.h"
#include "platform/core/EngineWorld.h"
#include "platform/physics/Physics.h"

namespace bench {
namespace {

using sf::Component;
using sf::Contact;
using sf::GameObject;
using sf::Routine;
using sf::TypeBuilder;
using sf::physics::BodyType;
using sf::physics::BoxCollider2D;
using sf::physics::Rigidbody2D;

struct Tally {
  long foodMade = 0;
  long foodEaten = 0;
  long contactHooks = 0;  // each contact begins for both parties
};

// The hooks reach the tally through this pointer, since the components have no other link to
// RunEngine. It is set before the world is made and cleared after the world's block has closed, so
// a hook that runs while the world is torn down still finds it.
Tally* tally = nullptr;

// For the ground and the hero, whose other components do not count contacts. Every object with a
// collider must carry exactly one counting component, or the halving in RunEngine goes wrong.
class ContactCounter : public Component {
  SF_COMPONENT(ContactCounter)
  static void Describe(TypeBuilder<ContactCounter>&) {}
  void OnContactBegin(const Contact&) override { ++tally->contactHooks; }
};

class FoodPiece : public Component {
  SF_COMPONENT(FoodPiece)
  static void Describe(TypeBuilder<FoodPiece>&) {}
  void OnContactBegin(const Contact& contact) override {
    ++tally->contactHooks;
    // The IsDestroyed test keeps a piece from being counted twice if it meets the hero again after
    // Destroy was called on it.
    if (contact.other->CompareTag("Player") && !Object().IsDestroyed()) {
      ++tally->foodEaten;
      GetWorld().Destroy(Object());
    }
  }
};

class HeroDriver : public Component {
  SF_COMPONENT(HeroDriver)
  static void Describe(TypeBuilder<HeroDriver>&) {}
  void Start() override { body_ = Object().GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override {
    // Time comes from the step count, so the hero's turns depend on fixed steps and not on frames.
    // A count of 157 gives 3.14, where the sine is still positive and the speed 8; 158 gives 3.16
    // and turns it to -8.
    const double t = static_cast<double>(GetWorld().Time().fixedStepCount) * kStep;
    // The current vertical speed is passed back unchanged, so that steering does not cancel what
    // gravity has built up.
    body_->SetVelocity({std::sin(t) >= 0.0 ? 8.0f : -8.0f, body_->Velocity().y});
  }
  Rigidbody2D* body_ = nullptr;
};

class EnemyWalker : public Component {
  SF_COMPONENT(EnemyWalker)
  static void Describe(TypeBuilder<EnemyWalker>&) {}
  void Start() override { body_ = Object().GetComponent<Rigidbody2D>(); }
  void Update() override { body_->SetVelocity({-5.0f, body_->Velocity().y}); }
  void OnContactBegin(const Contact&) override { ++tally->contactHooks; }
  Rigidbody2D* body_ = nullptr;
};

// A box template: a dynamic body, one box collider and the given behaviour.
template <class Behaviour>
class BoxTemplate : public sf::Template {
 public:
  // The size is the full width and height, not Box2D's half-extents: food passes 0.5 for a
  // half-extent of 0.25.
  BoxTemplate(std::string name, sf::Vec2 size, bool fixedRotation)
      : name_(std::move(name)), size_(size), fixedRotation_(fixedRotation) {}
  const std::string& Name() const override { return name_; }
  GameObject& Build(sf::World& world, sf::Vec3 position) const override {
    GameObject& o = world.CreateObject(name_);
    o.GetTransform().SetPosition(position);
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetFixedRotation(fixedRotation_);
    o.AddComponent<BoxCollider2D>().SetSize(size_);
    // The behaviour goes on after the body, because EnemyWalker looks the body up in its Start and
    // uses it unchecked from then on.
    o.AddComponent<Behaviour>();
    return o;
  }

 private:
  std::string name_;
  sf::Vec2 size_;
  bool fixedRotation_;
};

class Rain : public Component {
  SF_COMPONENT(Rain)
  static void Describe(TypeBuilder<Rain>&) {}

  // Needs interval, food_ and enemy_ filled in beforehand; RunEngine does so before the first
  // Frame. The first piece falls due one interval in, not at time zero.
  void Start() override {
    nextFood_ = interval;
    StartRoutine(Foods());
    StartRoutine(Enemies());
  }

  // Makes every piece that fell due during the frame, then waits a frame.
  Routine Foods() {
    for (;;) {
      const double now = GetWorld().Time().time;
      // The due time moves on by whole intervals and not from now, so lateness within a frame
      // never adds up. At 0.005 s a frame of 1/60 s covers three or four pieces. The small
      // tolerance absorbs rounding in the summed times, and the interval must be above zero for
      // the loop to end.
      while (nextFood_ <= now + 1e-9) {
        nextFood_ += interval;
        const float x = sf::random::Range(-18.0f, 18.0f);
        GameObject& food = GetWorld().Instantiate(*food_, sf::Vec3{x, 20.0f, 0.0f});
        GetWorld().Destroy(food, static_cast<float>(kFoodLifetime));
        ++tally->foodMade;
      }
      co_await sf::NextFrame{};
    }
  }

  // One enemy per run; the next run is started at the end of this one.
  Routine Enemies() {
    co_await sf::Wait{static_cast<float>(kEnemyInterval)};
    GameObject& enemy = GetWorld().Instantiate(*enemy_, sf::Vec3{19.0f, 1.0f, 0.0f});
    GetWorld().Destroy(enemy, static_cast<float>(kEnemyLifetime));
    StartRoutine(Enemies());
  }

  double interval = 0.1;
  const sf::Template* food_ = nullptr;
  const sf::Template* enemy_ = nullptr;

 private:
  double nextFood_ = 0.0;
};

}  // namespace

FoodRainResult RunEngine(const FoodRainConfig& config) {
  const auto begin = std::chrono::steady_clock::now();
  Tally counts;
  tally = &counts;
  FoodRainResult result;
  {
    sf::random::Seed(config.seed);
    sf::EngineWorld world;
    auto& physics = world.AddSystem(std::make_unique<sf::physics::PhysicsSystem>(sf::Vec2{0.0f, -9.81f}));
    // The world takes over both templates, while Rain keeps plain pointers to them, so they must
    // stay registered as long as the rain runs.
    const sf::Template& food =
        world.Templates().Add(std::make_unique<BoxTemplate<FoodPiece>>("Food", sf::Vec2{0.5f, 0.5f}, false));
    const sf::Template& enemy =
        world.Templates().Add(std::make_unique<BoxTemplate<EnemyWalker>>("Enemy", sf::Vec2{1.2f, 1.2f}, true));

    // The ground has a collider but no Rigidbody2D, unlike the boxes that move. Its size of 40 by
    // 1 centred at y = -0.5 puts the top at y = 0 and the ends at x = -20 and 20.
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition(sf::Vec3{0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});
    ground.AddComponent<ContactCounter>();

    GameObject& hero = world.CreateObject("Player");
    hero.SetTag("Player");
    hero.GetTransform().SetPosition(sf::Vec3{0.0f, 1.0f, 0.0f});
    hero.AddComponent<Rigidbody2D>().SetFixedRotation(true);
    hero.AddComponent<BoxCollider2D>().SetSize({0.8f, 1.6f});
    hero.AddComponent<HeroDriver>();
    hero.AddComponent<ContactCounter>();

    auto& rain = world.CreateObject("Rain").AddComponent<Rain>();
    rain.interval = config.foodInterval;
    rain.food_ = &food;
    rain.enemy_ = &enemy;

    // Rounded, because the division may land just under a whole number: 300 s must give 18000
    // frames, not 17999.
    const long frames = std::lround(config.seconds / kFrame);
    for (long frame = 0; frame < frames; ++frame) {
      world.Frame(static_cast<float>(kFrame));
      result.peakBodies = std::max<long>(result.peakBodies, physics.BodyCount());
    }
  }
  result.foodMade = counts.foodMade;
  result.foodEaten = counts.foodEaten;
  // Food landing on the ground calls the hook of the piece and that of the ground, two hooks for
  // one contact. Halving gives the figure that the raw run's listener counts directly.
  result.contactsBegun = counts.contactHooks / 2;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  tally = nullptr;
  return result;
}

}  // namespace bench

#include <gtest/gtest.h>

#include "core/CoreFixtures.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace sf::test {
namespace {

// Spawns its own template every frame: the number of objects doubles each frame, as a
// template cycle (a spawner making a template that spawns the first) does.
class SelfSpawner : public Component {
  SF_COMPONENT(SelfSpawner)
  static void Describe(TypeBuilder<SelfSpawner>&) {}

  explicit SelfSpawner(const Template* t = nullptr) : template_(t) {}
  void Awake() override { ++awakes; }
  void Update() override { GetWorld().Instantiate(*template_, Vec2{}); }

  static inline int awakes = 0;

 private:
  const Template* template_;
};

class SelfSpawning : public Template {
 public:
  const std::string& Name() const override { return name_; }
  GameObject& Build(World& world, Vec3) const override {
    GameObject& o = world.CreateObject("Spawner");
    o.AddComponent<SelfSpawner>(this);
    return o;
  }

 private:
  std::string name_ = "Spawner";
};

TEST(WorldObjects, ATemplateCycleStopsAtTheObjectCapWithOneError) {
  log::SetQuiet(true);
  log::ClearHistory();
  EngineWorld world;
  SelfSpawning spawning;
  world.Instantiate(spawning, Vec2{});
  RunFrames(world, 19);  // 2^19 objects without a cap
  log::SetQuiet(false);
  EXPECT_LE(world.Objects().size(), World::kMaxObjects);
  EXPECT_GT(world.Objects().size(), World::kMaxObjects / 2) << "the world grew to its cap, not far short of it";
  EXPECT_LE(SelfSpawner::awakes, static_cast<int>(World::kMaxObjects)) << "objects past the cap never wake";
  ASSERT_EQ(log::History().size(), 1u);
  EXPECT_NE(log::History()[0].find("the world holds 200000 objects, its limit"), std::string::npos)
      << log::History()[0];

  // Once objects go, new ones are made as before.
  world.Clear();
  GameObject& after = world.CreateObject("After");
  RunFrames(world, 1);
  EXPECT_EQ(world.Find("After"), &after);
}

}  // namespace
}  // namespace sf::test

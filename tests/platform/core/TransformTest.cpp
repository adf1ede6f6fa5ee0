/*
 * Checks three separate parts of the core: how positions and facing pass between parent and child
 * objects, what ranges and repeats the random draws give, and how flags registered by name are
 * read, set and reset. Several transform tests move one object and read another, to cover values
 * derived through the parent. The random and flag tests work on state that lives outside the test,
 * so they seed it or register what they need first.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/CoreFixtures.h"
#include "platform/core/Flags.h"
#include "platform/core/Random.h"

namespace sf {
namespace {

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(Transform, TurnedObjectsMirrorTheirDirectionsAndChildren) {
  EngineWorld world;
  GameObject& hero = world.CreateObject("Hero");
  GameObject& hand = world.CreateObject("Hand", &hero);
  hero.GetTransform().SetPosition(Vec3{10, 2, 0});
  hand.GetTransform().SetLocalPosition({1, 0.5f, 0});
  ExpectNear(hero.GetTransform().Right(), {1, 0});
  ExpectNear(hand.GetTransform().Position().xy(), {11, 2.5f});

  hero.GetTransform().SetLocalYaw(180);
  EXPECT_TRUE(hero.GetTransform().Turned());
  EXPECT_TRUE(hand.GetTransform().Turned()) << "children turn with the parent";
  ExpectNear(hero.GetTransform().Right(), {-1, 0});
  ExpectNear(hero.GetTransform().Up(), {0, 1});
  // Turned, the hand's offset of 1 counts to the left: 10 - 1 = 9, where it was 10 + 1 = 11. The
  // height stays 2.5.
  ExpectNear(hand.GetTransform().Position().xy(), {9, 2.5f});  // the offset mirrors

  hand.GetTransform().SetLocalYaw(180);
  EXPECT_FALSE(hand.GetTransform().Turned()) << "a turned child of a turned parent faces forward";
  hero.GetTransform().SetLocalYaw(-180.0f);
  EXPECT_TRUE(hero.GetTransform().Turned()) << "-180 is the same half turn";
}

TEST(Transform, RollTurnsDirectionsAndWorldPositionsRoundTrip) {
  EngineWorld world;
  GameObject& chest = world.CreateObject("Chest");
  chest.GetTransform().SetLocalAngle(90);
  // A quarter roll is counter-clockwise: up (0, 1) becomes (-1, 0) and right (1, 0) becomes (0,
  // 1).
  ExpectNear(chest.GetTransform().Up(), {-1, 0});
  ExpectNear(chest.GetTransform().Right(), {0, 1});

  GameObject& lid = world.CreateObject("Lid", &chest);
  chest.GetTransform().SetPosition(Vec3{3, 4, 0});
  chest.GetTransform().SetLocalYaw(180);
  // The chest is moved, rolled and turned, so the lid's local position has to be worked back
  // through all three for the world position to come out as set.
  lid.GetTransform().SetPosition(Vec3{7, -2, 1});
  ExpectNear(lid.GetTransform().Position().xy(), {7, -2});
  EXPECT_FLOAT_EQ(lid.GetTransform().Position().z, 1);

  GameObject& other = world.CreateObject("Other");
  lid.SetParent(&other);
  ExpectNear(lid.GetTransform().Position().xy(), {7, -2});  // reparenting keeps the world position
  EXPECT_EQ(lid.Parent(), &other);
  EXPECT_TRUE(chest.Children().empty());
}

class CountingListener : public TransformListener {
 public:
  void OnTransformMoved(GameObject& o) override { moved.insert(o.Name()); }
  std::set<std::string> moved;
};

TEST(Transform, MovingAParentTellsTheListenersOfItsChildren) {
  EngineWorld world;
  CountingListener listener;
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = world.CreateObject("Child", &parent);
  // Only the child has a listener, so the set names just the object that moved because of its
  // parent.
  child.SetTransformListener(&listener);
  parent.GetTransform().SetPosition(Vec3{1, 1, 0});
  EXPECT_EQ(listener.moved, std::set<std::string>{"Child"});
  listener.moved.clear();
  child.GetTransform().SetWorldPoseFromPhysics({5, 5}, 0);
  EXPECT_TRUE(listener.moved.empty()) << "the body's own write-back is not a teleport";
  ExpectNear(child.GetTransform().Position().xy(), {5, 5});
}

TEST(Random, IntegerRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
  random::Seed(7);
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) ints.insert(random::Range(7, 21));
  // Values run from 7 to 20, which is 14 of them; 2,000 draws are enough to hit each one.
  EXPECT_EQ(*ints.begin(), 7);
  EXPECT_EQ(*ints.rbegin(), 20);
  EXPECT_EQ(ints.size(), 14u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random::Range(0, 1), 0);

  float lo = 100, hi = -100;
  for (int i = 0; i < 200000; ++i) {
    const float f = random::Range(4.5f, 7.0f);
    ASSERT_GE(f, 4.5f);
    ASSERT_LE(f, 7.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  // About 8 of 200,000 draws over a width of 2.5 fall within 0.0001 of each end, and the fixed
  // seed makes the outcome repeat.
  EXPECT_LT(lo, 4.5001f);
  EXPECT_GT(hi, 6.9999f);
}

TEST(Random, SameSeedReplaysTheSameDraws) {
  random::Seed(42);
  std::vector<float> first;
  for (int i = 0; i < 10; ++i) first.push_back(random::Range(-18.0f, 18.0f));
  random::Seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(random::Range(-18.0f, 18.0f), first[static_cast<std::size_t>(i)]);
}

TEST(Flags, RegisteredFlagsReadSetAndResetToTheirStartValues) {
  // Static because the registry is a single shared instance that keeps using these addresses;
  // locals would be gone after the test.
  static bool mediumMode = true;
  static int scoreCountEnemy = 0;
  FlagRegistry& flags = FlagRegistry::Instance();
  flags.Register("ArcadeChoose.MediumMode", &mediumMode);
  flags.Register("EnemyPvp._scoreCountEnemy", &scoreCountEnemy);
  EXPECT_TRUE(flags.Set("ArcadeChoose.MediumMode", Value{false}));
  EXPECT_TRUE(flags.Set("EnemyPvp._scoreCountEnemy", Value{150}));
  EXPECT_FALSE(flags.Set("EnemyPvp._scoreCountEnemy", Value{true})) << "wrong kind refused";
  EXPECT_FALSE(flags.Set("Nobody.Nothing", Value{1}));
  EXPECT_FALSE(mediumMode);
  EXPECT_EQ(std::get<int>(*flags.Get("EnemyPvp._scoreCountEnemy")), 150);
  // The flag is false at this point, so taking the current value as the start value would make the
  // reset below leave it false.
  flags.Register("ArcadeChoose.MediumMode", &mediumMode);  // again: keeps the start value
  flags.ResetAll();
  EXPECT_TRUE(mediumMode);
  EXPECT_EQ(scoreCountEnemy, 0);
  EXPECT_FALSE(flags.Get("Nobody.Nothing").has_value());
}

}  // namespace
}  // namespace sf

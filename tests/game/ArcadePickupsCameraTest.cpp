// The camera's follow and bounds, the boost spawner's rhythm and the chest's openings,
// on small levels built in code.

#include <cmath>
#include <map>
#include <set>

#include "ArcadeWorld.h"
#include "arcade/BoostSpawner.h"
#include "arcade/CameraScript.h"
#include "arcade/Chest.h"
#include "arcade/FoodSpawner.h"

namespace game::test {
namespace {

using sf::physics::BodyType;

// ---- Camera -----------------------------------------------------------------------

class CameraTest : public ArcadeWorld {
 protected:
  // Builds the camera with bounds x -5 to 5 and y -2 to 3, and fills its fields before world.Wake
  // so that the component wakes with them in place. Call it after making the objects the camera
  // should find.
  CameraScript& MakeCamera(sf::GameObject* sceneTarget = nullptr) {
    camera = &world.CreateObject("Main Camera");
    camera->GetTransform().SetPosition(sf::Vec3{0, 0, -10});
    auto& c = camera->AddComponent<CameraScript>();
    c.MinX = -5;
    c.MaxX = 5;
    c.MinY = -2;
    c.MaxY = 3;
    // This is the target a scene file would name. It may be null, and then the camera has just the
    // object name to go by.
    c.Player = sceneTarget;
    world.Wake();
    return c;
  }
  // Name and tag are separate arguments so that a test can make them disagree and show which of
  // the two the camera goes by.
  sf::GameObject& Thing(const std::string& name, const std::string& tag, sf::Vec3 at) {
    sf::GameObject& o = world.CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    return o;
  }
  sf::Vec3 CameraAt() const { return camera->GetTransform().Position(); }

  // Set by MakeCamera. CameraAt dereferences it, so a test must call MakeCamera first.
  sf::GameObject* camera = nullptr;
};

// One row of the bounds table: where the hero is put, and where the camera must be one frame
// later.
struct FollowCase {
  sf::Vec2 hero;
  sf::Vec2 camera;
};

class CameraFollowTest : public CameraTest, public ::testing::WithParamInterface<FollowCase> {};

// The hero's z changes from 4 to 7 as well, so a camera that copied the whole position would fail
// the z check.
TEST_P(CameraFollowTest, FollowsExactlyInsideTheRectangleAndClampsEachBound) {
  const FollowCase& c = GetParam();
  sf::GameObject& hero = Thing("Player", "Player", {0, 0, 4});
  MakeCamera();
  // The first frame lets the camera start with the hero at the origin. The hero moves after that,
  // so the second frame tests following and not the starting position, and one frame must be
  // enough to catch up.
  Frames(1);
  hero.GetTransform().SetPosition(sf::Vec3{c.hero.x, c.hero.y, 7});
  Frames(1);
  EXPECT_FLOAT_EQ(CameraAt().x, c.camera.x);
  EXPECT_FLOAT_EQ(CameraAt().y, c.camera.y);
  EXPECT_FLOAT_EQ(CameraAt().z, -10.0f) << "the camera keeps its own z";
}

// The rows are one point inside, each bound crossed alone, two corners crossed on both axes, and
// two corners exactly on the bounds. For example the hero at (-9, 9) gives (-5, 3), each axis
// being clamped by itself.
INSTANTIATE_TEST_SUITE_P(Bounds, CameraFollowTest,
                         ::testing::Values(FollowCase{{1.25f, -0.5f}, {1.25f, -0.5f}}, FollowCase{{-8, 1}, {-5, 1}},
                                           FollowCase{{8, 1}, {5, 1}}, FollowCase{{1, -4}, {1, -2}},
                                           FollowCase{{1, 9}, {1, 3}}, FollowCase{{-9, 9}, {-5, 3}},
                                           FollowCase{{9, -9}, {5, -2}}, FollowCase{{5, 3}, {5, 3}},
                                           FollowCase{{-5, -2}, {-5, -2}}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {"hero", NamePart(c.hero.x), NamePart(c.hero.y)});
                         });

// The impostor has the right tag and is also the scene target, while the hero has just the right
// name. The camera landing on (2, 1) and not (-3, -1) shows that the name outranks both.
TEST_F(CameraTest, FindsTheHeroByNameAndStaysWhereItWasWhenTheHeroIsGone) {
  sf::GameObject& impostor = Thing("Hero", "Player", {-3, -1, 0});
  sf::GameObject& hero = Thing("Player", "Untagged", {2, 1, 0});
  MakeCamera(&impostor);
  Frames(1);
  EXPECT_FLOAT_EQ(CameraAt().x, 2.0f);
  EXPECT_FLOAT_EQ(CameraAt().y, 1.0f);
  // The hero moves and is destroyed between the same two frames. A camera that still read the
  // dying object would jump to (3, 2), which lies inside the bounds and so would show.
  hero.GetTransform().SetPosition(sf::Vec2{3, 2});
  world.Destroy(hero);
  Frames(3);
  EXPECT_FLOAT_EQ(CameraAt().x, 2.0f);
  EXPECT_FLOAT_EQ(CameraAt().y, 1.0f);
}

// The marker moves after the first frame, so the camera must keep following the fallback target
// and not just start at it. Both points lie inside the bounds, so clamping plays no part.
TEST_F(CameraTest, WithoutAnObjectNamedPlayerTheSceneTargetIsFollowed) {
  sf::GameObject& marker = Thing("Marker", "Untagged", {-1, 2, 0});
  MakeCamera(&marker);
  Frames(1);
  marker.GetTransform().SetPosition(sf::Vec2{4, -1});
  Frames(1);
  EXPECT_FLOAT_EQ(CameraAt().x, 4.0f);
  EXPECT_FLOAT_EQ(CameraAt().y, -1.0f);
}

// ---- Spawners ---------------------------------------------------------------------

class SpawnerTest : public ArcadeWorld {
 protected:
  /// A template that notes the game time of every copy made.
  const sf::Template* Counted(const std::string& name) {
    // The name is captured by value because the template keeps this function long after the
    // caller's string is gone.
    return MakeTemplate(name, [this, name](sf::GameObject&) { madeAt[name].push_back(Now()); });
  }
  /// A template with a floating body that notes where each copy is made.
  const sf::Template* Thrown(const std::string& name) {
    return MakeTemplate(name, [this, name](sf::GameObject& o) {
      madeAt[name].push_back(Now());
      madeWhere.push_back(o.GetTransform().Position());
      // Without gravity the velocity read some frames after a throw is still the one the throw
      // gave.
      o.AddComponent<sf::physics::Rigidbody2D>().SetGravityScale(0.0f);
      o.AddComponent<sf::physics::BoxCollider2D>().SetSize({0.5f, 0.5f});
    });
  }
  // The spawner stands at y 12 with x limits -4 to 4, the numbers the position checks below rely
  // on. A long interval keeps a second item out of a test that looks at the first one.
  BoostSpawner& MakeBoostSpawner(std::vector<sf::TemplateRef> boosts, float interval = 3.0f, bool active = true) {
    sf::GameObject& o = world.CreateObject("BoostSpawner");
    o.GetTransform().SetPosition(sf::Vec3{0, 12, 0});
    auto& s = o.AddComponent<BoostSpawner>();
    s._boosts = std::move(boosts);
    s._interval = interval;
    s.minX = -4;
    s.maxX = 4;
    // Switched off before world.Wake, so that an inactive spawner is already inactive when the
    // world wakes its components.
    o.SetActive(active);
    world.Wake();
    return s;
  }
  // The chest gets an animator and a sound source next to its own component, since an opening sets
  // a trigger on one and plays the other.
  Chest& MakeChest(std::vector<sf::TemplateRef> boosts, float interval = 10.0f, sf::Vec2 at = {6, 1}) {
    sf::GameObject& o = world.CreateObject("Chest");
    o.GetTransform().SetPosition(sf::Vec3{at.x, at.y, 0});
    o.AddComponent<sf::anim::Animator>();
    auto& sound = o.AddComponent<sf::audio::AudioSource>();
    sound.clip.name = "open";
    // With this on, the source could add an "open" of its own to the log and spoil the count of
    // one sound per opening.
    sound.playOnAwake = false;
    auto& c = o.AddComponent<Chest>();
    c._boosts = std::move(boosts);
    c.interval = interval;
    world.Wake();
    return c;
  }

  // Times are kept per template name, in the order the copies were made. Looking up a name with no
  // copies yields an empty list, which the tests count on.
  std::map<std::string, std::vector<double>> madeAt;
  // Filled by Thrown templates alone, with the positions of all their names in one list.
  std::vector<sf::Vec3> madeWhere;
};

TEST_F(SpawnerTest, TheBoostSpawnersFirstItemComesAfterSevenToTwentyWholeSeconds) {
  // Eighty spawners draw their delays side by side, each with its own template name so that its
  // time can be told apart. The interval of 100 s keeps each to one item within the run.
  for (int i = 0; i < 80; ++i) MakeBoostSpawner({Counted("Item" + std::to_string(i))}, 100.0f);
  RunUntil(21.0);
  std::set<long> seconds;
  for (int i = 0; i < 80; ++i) {
    const auto& times = madeAt["Item" + std::to_string(i)];
    ASSERT_EQ(times.size(), 1u) << i;
    // Game time is a sum of frame steps and may end a hair under a whole second. The small
    // addition makes 6.9999999 count as 7 and not as 6.99 seconds past 6.
    const double whole = std::floor(times[0] + 1e-6);
    EXPECT_LE(times[0] - whole, 2 * kFrame) << "a whole number of seconds: " << times[0];
    seconds.insert(std::lround(whole));
  }
  // The set is sorted, so its ends are the shortest and longest delays. From 7 to 20 there are 14
  // whole seconds; both ends must turn up among the 80 draws, and at least 12 different values in
  // all.
  EXPECT_EQ(*seconds.begin(), 7);
  EXPECT_EQ(*seconds.rbegin(), 20);
  EXPECT_GE(seconds.size(), 12u);
}

TEST_F(SpawnerTest, TheBoostSpawnerDropsOneItemEveryIntervalUntilTheWinAndItemsStay) {
  MakeBoostSpawner({Thrown("SpeedItem"), Thrown("ShieldItem")}, 3.0f);
  // Which template a drop uses varies, so the rhythm can be seen only with both lists merged and
  // sorted.
  auto allMade = [this] {
    std::vector<double> all = madeAt["SpeedItem"];
    all.insert(all.end(), madeAt["ShieldItem"].begin(), madeAt["ShieldItem"].end());
    std::sort(all.begin(), all.end());
    return all;
  };
  RunUntil(21.0);
  ASSERT_EQ(allMade().size(), 1u);
  const double t1 = allMade()[0];
  // Ten more intervals of 3 s follow the first item, which makes 11. The extra 0.1 s leaves room
  // for the last one to land, while the twelfth is not due until 33 s after the first.
  RunUntil(t1 + 30.0 + 0.1);
  const std::vector<double> all = allMade();
  ASSERT_EQ(all.size(), 11u);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(all[i], t1 + 3.0 * static_cast<double>(i), 2 * kFrame);
  EXPECT_FALSE(madeAt["SpeedItem"].empty());
  EXPECT_FALSE(madeAt["ShieldItem"].empty());
  EXPECT_EQ(world.Count("SpeedItem(Clone)") + world.Count("ShieldItem(Clone)"), 11) << "nobody took them: they stay";
  for (const sf::Vec3& p : madeWhere) {
    EXPECT_GE(p.x, -4.0f);
    EXPECT_LE(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 12.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
  }

  // At one item every 3 s the next 20 s would have brought six more, so an unchanged count shows
  // that the flag stops the spawner in mid-run.
  FoodSpawner::win = true;
  RunUntil(Now() + 20.0);
  EXPECT_EQ(madeWhere.size(), 11u) << "no item after the win";
}

TEST_F(SpawnerTest, AnInactiveBoostSpawnerDoesNothingUntilShown) {
  BoostSpawner& s = MakeBoostSpawner({Counted("Item")}, 3.0f, false);
  // Forty seconds is twice the longest first delay, so an item here could not be put down to a
  // late draw.
  RunUntil(40.0);
  EXPECT_TRUE(madeAt["Item"].empty());
  s.Object().SetActive(true);
  RunUntil(60.0);
  ASSERT_FALSE(madeAt["Item"].empty());
  // The delay of 7 to 20 s counts from the moment the spawner is shown, not from the start of the
  // game.
  EXPECT_GE(madeAt["Item"][0], 40.0 + 7.0 - 1e-6);
  EXPECT_LE(madeAt["Item"][0], 40.0 + 20.0 + 2 * kFrame);
}

TEST_F(SpawnerTest, TheChestsFirstOpeningComesAfterSixAndAHalfToSeventeenSeconds) {
  for (int i = 0; i < 80; ++i) MakeChest({Counted("Item" + std::to_string(i))}, 100.0f);
  // Just past the longest first delay of 17 s. The next opening of each chest is at least 97 s
  // further on, so each template has exactly one copy.
  RunUntil(17.2);
  double earliest = 100.0;
  double latest = 0.0;
  int offWholeSeconds = 0;
  for (int i = 0; i < 80; ++i) {
    const auto& times = madeAt["Item" + std::to_string(i)];
    ASSERT_EQ(times.size(), 1u) << i;
    EXPECT_GE(times[0], 6.5 - 1e-6);
    EXPECT_LE(times[0], 17.0 + 2 * kFrame);
    earliest = std::min(earliest, times[0]);
    latest = std::max(latest, times[0]);
    // Frame steps move a whole-second delay by a few hundredths at most, so a time more than 0.1 s
    // off shows a fractional draw. Evenly spread delays would put about 64 of the 80 here.
    if (std::abs(times[0] - std::round(times[0])) > 0.1) ++offWholeSeconds;
  }
  EXPECT_LT(earliest, 7.5);
  EXPECT_GT(latest, 16.0);
  EXPECT_GT(offWholeSeconds, 20) << "the first delay is any real number of seconds";
}

TEST_F(SpawnerTest, ChestOpeningsComeIntervalPlusOrMinusThreeApartAlsoAfterTheWin) {
  // Set before the chest exists, so a chest that heeded the win would not open at all.
  FoodSpawner::win = true;
  Chest& chest = MakeChest({Counted("Item")}, 10.0f);
  RunUntil(320.0);
  const auto& times = madeAt["Item"];
  // Even at the slowest, a first opening at 17 s and then gaps of 13 s, 320 s hold 24 openings.
  ASSERT_GE(times.size(), 20u);
  double shortest = 100.0;
  double longest = 0.0;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    EXPECT_GE(gap, 7.0 - 1e-6);
    EXPECT_LE(gap, 13.0 + 2 * kFrame);
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
  }
  EXPECT_LT(shortest, 8.0);
  EXPECT_GT(longest, 12.0);
  EXPECT_EQ(Heard("open"), static_cast<int>(times.size()));
  EXPECT_TRUE(chest.Object().GetComponent<sf::anim::Animator>()->GetTrigger("Open"));
}

// The chest's roll in degrees and the unit direction its up axis then points to.
struct ThrowCase {
  float chestRoll;
  sf::Vec2 direction;
};

class ChestThrowTest : public SpawnerTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ChestThrowTest, TheItemIsThrownAlongTheChestsUpAndVanishesAfterEightSeconds) {
  const ThrowCase& c = GetParam();
  Chest& chest = MakeChest({Thrown("Shield")}, 100.0f, {6, 1});
  // A positive roll turns counterclockwise, so 90 degrees takes up from (0, 1) to (-1, 0).
  chest.GetTransform().SetLocalAngle(c.chestRoll);
  Frames(1);
  // The opening is called by hand instead of waiting for the chest's own delay, and the copy must
  // exist as soon as the call returns.
  chest.ToStart();
  ASSERT_EQ(madeWhere.size(), 1u);
  EXPECT_FLOAT_EQ(madeWhere[0].x, 6.0f);
  EXPECT_FLOAT_EQ(madeWhere[0].y, 1.0f);
  sf::GameObject* item = world.Find("Shield(Clone)");
  ASSERT_NE(item, nullptr);
  // The id is kept because the pointer dangles once the item is destroyed. It also keeps this item
  // apart from one the chest may throw by itself during the run.
  const sf::ObjectId id = item->Id();
  auto* body = item->GetComponent<sf::physics::Rigidbody2D>();
  Frames(2);
  // The throw is an impulse of 9, so the speed depends on the body: a mass of 0.5 would give 18.
  const float speed = 9.0f / body->Mass();
  EXPECT_NEAR(body->Velocity().x, c.direction.x * speed, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, c.direction.y * speed, 1e-3f);
  const double made = madeAt["Shield"][0];
  // The two runs bracket the lifetime: still there at 7.9 s and gone at 8.1 s.
  RunUntil(made + 7.9);
  EXPECT_NE(world.Resolve(id), nullptr);
  RunUntil(made + 8.1);
  EXPECT_EQ(world.Resolve(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rolls, ChestThrowTest,
                         ::testing::Values(ThrowCase{0.0f, {0, 1}}, ThrowCase{90.0f, {-1, 0}},
                                           ThrowCase{180.0f, {0, -1}}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {"roll", NamePart(c.chestRoll)});
                         });

}  // namespace
}  // namespace game::test

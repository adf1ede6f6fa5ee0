// Rain showers and dragon flights on small scenes built in code: the gating flags, the
// first dry spell, shower and pause lengths, the pause freezing them; the dragon
// spawners' template choice, rhythm, heights, lifetimes and the frame-driven spawner.

#include <cmath>
#include <map>
#include <set>

#include "ArcadeWorld.h"
#include "arcade/ArcadeChoose.h"
#include "arcade/FoodSpawner.h"
#include "cosmetics/EnemyPanel.h"
#include "deathmatch/Deathmatch.h"
#include "environment/DragonSpawn.h"
#include "environment/DragonSpawnMenu.h"
#include "environment/DragonSpawnSumo.h"
#include "environment/Rain.h"
#include "environment/RainPvp.h"

namespace game::test {
namespace {

// ---- Rain -------------------------------------------------------------------------

class RainTest : public ArcadeWorld {
 protected:
  /// A shower component (Rain, or RainPvp when `pvp`) with `count` rain objects, off.
  Showers& MakeShowers(bool pvp, int count = 2, float duration = 5.0f, float interval = 8.0f) {
    sf::GameObject& o = world.CreateObject(pvp ? "RainPvp" : "Rain");
    // The cast gives both branches of the conditional the common type Showers&; Rain& and RainPvp&
    // alone would not combine.
    Showers& s = pvp ? static_cast<Showers&>(o.AddComponent<RainPvp>()) : o.AddComponent<Rain>();
    for (int i = 0; i < count; ++i) {
      sf::GameObject& drops = world.CreateObject("Drops");
      // The drops start switched off, so Raining is false until the component itself turns them
      // on.
      drops.SetActive(false);
      s.Rains.push_back(&drops);
    }
    s._duration = duration;
    s._interval = interval;
    // The list and both lengths are filled in before Wake, so the component does not start with
    // unset values.
    world.Wake();
    return s;
  }
  // An empty list counts as dry, which keeps the index in range. Only the first object is looked
  // at; the test of the ranges checks that the second one follows it.
  static bool Raining(const Showers& s) { return !s.Rains.empty() && s.Rains[0]->ActiveSelf(); }
};

struct GateCase {
  bool pvp;
  bool rainMode;
  bool rainModePvp;
  bool rains;
};

class RainGateTest : public RainTest, public ::testing::WithParamInterface<GateCase> {};

// The state is sampled every frame and remembered, since a shower may be over again before 40 s.
// The limit lies past the latest first shower, which begins at about 34 s, so a dry run really
// means that no rain was coming.
TEST_P(RainGateTest, OnlyTheComponentsOwnFlagBringsRain) {
  const GateCase& c = GetParam();
  ArcadeChoose::RainMode = c.rainMode;
  Deathmatch::RainModePvp = c.rainModePvp;
  Showers& showers = MakeShowers(c.pvp);
  bool rained = false;
  while (Now() < 40.0) {
    Frames(1);
    rained = rained || Raining(showers);
  }
  EXPECT_EQ(rained, c.rains);
}

INSTANTIATE_TEST_SUITE_P(Flags, RainGateTest,
                         ::testing::Values(GateCase{false, false, false, false}, GateCase{false, true, false, true},
                                           GateCase{false, false, true, false}, GateCase{true, false, false, false},
                                           GateCase{true, false, true, true}, GateCase{true, true, false, false}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {NamePart("pvp", c.pvp), NamePart("rain", c.rainMode), NamePart("rainPvp", c.rainModePvp)});
                         });

TEST_F(RainTest, TheFlagIsReadOnlyOnStart) {
  Showers& showers = MakeShowers(false);
  Frames(1);
  // The first frame has already started the component, so setting the flag now must change
  // nothing, even though the run goes on past 34 s.
  ArcadeChoose::RainMode = true;
  bool rained = false;
  while (Now() < 40.0) {
    Frames(1);
    rained = rained || Raining(showers);
  }
  EXPECT_FALSE(rained);
}

// Eighty showers run side by side to sample the random lengths. For each one the times of its
// switches are kept: the first ends the dry spell, and after that showers and pauses alternate.
// Even the longest draws bring the fourth switch by about 34 + 25 + 33 + 25 = 117 s, well inside
// the 300 s run.
TEST_F(RainTest, FirstDrySpellShowersAndPausesLastTheirRanges) {
  ArcadeChoose::RainMode = true;
  std::vector<Showers*> all;
  for (int i = 0; i < 80; ++i) all.push_back(&MakeShowers(false, 2, 5.0f, 8.0f));
  std::vector<std::vector<double>> changes(all.size());  // times of each switch, on first
  while (Now() < 300.0) {
    Frames(1);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const bool on = Raining(*all[i]);
      EXPECT_EQ(all[i]->Rains[1]->ActiveSelf(), on) << "the rain objects switch together";
      // The number of recorded switches tells the last known state: even is dry, odd is raining.
      // With one switch stored, a shower still on adds nothing, and the first dry frame adds the
      // second time.
      if (on != (changes[i].size() % 2 == 1)) changes[i].push_back(Now());
    }
  }
  std::set<long> firstSeconds;
  double shortestShower = 100, longestShower = 0, shortestPause = 100, longestPause = 0;
  for (const auto& c : changes) {
    ASSERT_GE(c.size(), 4u);
    // The small addition keeps a time such as 19.9999999 from being floored to 19 instead of 20.
    const double whole = std::floor(c[0] + 1e-6);
    EXPECT_LE(c[0] - whole, 2 * kFrame) << "the first dry spell is whole seconds: " << c[0];
    firstSeconds.insert(std::lround(whole));
    for (std::size_t k = 1; k < c.size(); ++k) {
      const double length = c[k] - c[k - 1];
      // An odd k ends a shower: c[0] starts the first one, c[1] ends it and c[2] ends the pause
      // after it. A duration of 5 allows showers of 5 to 25 s, and an interval of 8 allows pauses
      // of 8 to 33 s, with one frame of slack on either side.
      const bool shower = k % 2 == 1;
      EXPECT_GE(length, (shower ? 5.0 : 8.0) - kFrame) << (shower ? "shower" : "pause");
      EXPECT_LE(length, (shower ? 25.0 : 33.0) + kFrame) << (shower ? "shower" : "pause");
      double& shortest = shower ? shortestShower : shortestPause;
      double& longest = shower ? longestShower : longestPause;
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
    }
  }
  // The set is ordered, so its first and last elements are the extremes. There are 15 whole values
  // from 20 to 34, and 80 draws make it very likely that both ends turn up.
  EXPECT_EQ(*firstSeconds.begin(), 20);
  EXPECT_EQ(*firstSeconds.rbegin(), 34);
  // Staying in range is not enough, as a constant length would do that too; draws within a second
  // of both ends show that the whole range is used.
  EXPECT_LT(shortestShower, 6.0);
  EXPECT_GT(longestShower, 24.0);
  EXPECT_LT(shortestPause, 9.0);
  EXPECT_GT(longestPause, 32.0);
}

TEST_F(RainTest, AnEmptyListRunsTheCycleAndSwitchesNothing) {
  ArcadeChoose::RainMode = true;
  MakeShowers(false, 0);
  // At 36 s the longest first dry spell is over, so the cycle has already passed a switch with
  // nothing in the list and must still be running.
  RunUntil(36.0);
  EXPECT_GE(world.RoutineCount(), 1u) << "the shower cycle runs";
  RunUntil(200.0);
  EXPECT_GE(world.RoutineCount(), 1u);
}

TEST_F(RainTest, NothingMovesWhileTimeStands) {
  ArcadeChoose::RainMode = true;
  Showers& showers = MakeShowers(false);
  // One frame starts the component, so it is a dry spell under way that gets frozen.
  Frames(1);
  world.Time().timeScale = 0.0f;
  // 3600 frames are a minute at 60 frames a second, longer than the longest first dry spell of 34
  // s and, in the second loop below, than the longest shower of 25 s.
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    ASSERT_FALSE(Raining(showers));
  }
  // The wait is capped at 40 s, so a shower that never comes fails the assertion instead of
  // hanging the test.
  world.Time().timeScale = 1.0f;
  while (!Raining(showers) && Now() < 40.0) Frames(1);
  ASSERT_TRUE(Raining(showers));
  world.Time().timeScale = 0.0f;
  for (int i = 0; i < 60 * 60; ++i) Frames(1);
  EXPECT_TRUE(Raining(showers)) << "a shower under way lasts through the pause";
}

// ---- Dragons ----------------------------------------------------------------------

class DragonTest : public ArcadeWorld {
 protected:
  struct Made {
    std::string name;
    double time;
    std::uint64_t frame;
    sf::Vec3 at;
  };
  // The callback runs for each copy made from the template and records it at that moment, so made
  // keeps its entry after the dragon is destroyed. The name is captured by value because the
  // callback outlives this call.
  const sf::Template* Dragon(const std::string& name) {
    return MakeTemplate(name, [this, name](sf::GameObject& o) {
      made.push_back({name, Now(), world.Time().frameCount, o.GetTransform().Position()});
    });
  }
  template <class T>
  T& OnSpawner(sf::Vec2 at = {-12, 0}) {
    sf::GameObject& o = world.CreateObject("DragonSpawner");
    // The depth of 5 differs on purpose from the 0 expected of the dragons, so a spawner that
    // passed on its own depth would be noticed.
    o.GetTransform().SetPosition(sf::Vec3{at.x, at.y, 5});
    return o.AddComponent<T>();
  }
  template <class T>
  T& TwoTemplateSpawner(float interval, float minY = 2, float maxY = 6) {
    // T needs two numbered templates and a single _dragon, as DragonSpawn and DragonSpawnMenu
    // have. The sumo spawner keeps a list in _dragon, so it has its own maker.
    T& s = OnSpawner<T>();
    s._dragon1 = Dragon("Dragon1");
    s._dragon2 = Dragon("Dragon2");
    s._dragon = Dragon("Dragon");
    s.minY = minY;
    s.maxY = maxY;
    s._interval = interval;
    world.Wake();
    return s;
  }
  // Counts every dragon ever made from the template, whereas world.Count sees only those still in
  // the world.
  int CountMade(const std::string& name) const {
    return static_cast<int>(std::count_if(made.begin(), made.end(), [&](const Made& m) { return m.name == name; }));
  }
  std::vector<Made> made;
};

struct ChoiceCase {
  bool green;
  bool red;
  bool hard;
  const char* flies;
};

class DragonChoiceTest : public DragonTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Exactly one of the two difficulty flags is on in each case. With an interval of 2 s, dragons
// come at 0, 2 and 4 s, and all three must be of the expected template.
TEST_P(DragonChoiceTest, TheColourAndDifficultyChooseTheTemplate) {
  const ChoiceCase& c = GetParam();
  EnemyPanel::GreenSkin = c.green;
  EnemyPanel::RedSkin = c.red;
  ArcadeChoose::MediumMode = !c.hard;
  ArcadeChoose::HardMode = c.hard;
  TwoTemplateSpawner<DragonSpawn>(2.0f);
  RunUntil(5.0);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(CountMade(c.flies), 3);
}

// Dragon2 flies for green without hard and for red with hard, so with both colours on it flies at
// either difficulty. The other rows, including those with no colour, expect Dragon, and none
// expects Dragon1.
INSTANTIATE_TEST_SUITE_P(Flags, DragonChoiceTest,
                         ::testing::Values(ChoiceCase{true, false, false, "Dragon2"}, ChoiceCase{false, true, true, "Dragon2"},
                                           ChoiceCase{true, false, true, "Dragon"}, ChoiceCase{false, true, false, "Dragon"},
                                           ChoiceCase{false, false, false, "Dragon"}, ChoiceCase{false, false, true, "Dragon"},
                                           ChoiceCase{true, true, false, "Dragon2"}, ChoiceCase{true, true, true, "Dragon2"}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {NamePart("green", c.green), NamePart("red", c.red), NamePart("hard", c.hard)});
                         });

// Times just before and after 4 s and 10 s bracket the second spawn and the end of the first
// dragon. By 39 s there are ten, made at 0, 4 and so on up to 36 s; the one from 28 s went at 38
// s, which leaves those of 32 and 36 s.
TEST_F(DragonTest, ADragonAtOnceThenEveryIntervalEachGoneAfterTenSeconds) {
  TwoTemplateSpawner<DragonSpawn>(4.0f);
  Frames(1);
  ASSERT_EQ(made.size(), 1u);
  sf::GameObject* first = world.Find("Dragon(Clone)");
  ASSERT_NE(first, nullptr);
  // The id is kept because the object is destroyed later in the test: the pointer would dangle,
  // while Resolve gives null.
  const sf::ObjectId firstId = first->Id();
  RunUntil(3.9);
  EXPECT_EQ(made.size(), 1u);
  RunUntil(4.1);
  EXPECT_EQ(made.size(), 2u);
  RunUntil(9.9);
  EXPECT_NE(world.Resolve(firstId), nullptr);
  RunUntil(10.1);
  EXPECT_EQ(world.Resolve(firstId), nullptr);
  RunUntil(39.0);
  ASSERT_EQ(made.size(), 10u);
  float low = 10, high = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Each time is compared with its place on the 4 s grid, not with the dragon before it, so a
    // small delay that adds up over the intervals would fail.
    EXPECT_NEAR(made[i].time, 4.0 * static_cast<double>(i), 2 * kFrame);
    EXPECT_FLOAT_EQ(made[i].at.x, -12.0f);
    EXPECT_FLOAT_EQ(made[i].at.z, 0.0f);
    EXPECT_GE(made[i].at.y, 2.0f);
    EXPECT_LE(made[i].at.y, 6.0f);
    low = std::min(low, made[i].at.y);
    high = std::max(high, made[i].at.y);
  }
  EXPECT_GT(high - low, 1.0f);
  EXPECT_EQ(world.Count("Dragon(Clone)"), 2) << "only the dragons of the last 10 s are left";
}

// The win comes at 1 s, during the wait for the dragon due at 4 s, and that one must already stay
// away. Equal height limits also check that an empty range gives exactly 3.5.
TEST_F(DragonTest, AWinStopsTheArcadeDragonsAfterThePauseUnderWay) {
  TwoTemplateSpawner<DragonSpawn>(4.0f, 3.5f, 3.5f);
  RunUntil(1.0);
  FoodSpawner::win = true;
  RunUntil(30.0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_FLOAT_EQ(made[0].at.y, 3.5f);
}

// The share of each template alone would not prove independent draws: strict alternation also
// gives one half, but then every neighbour differs. The share of switches must therefore be near
// one half too. With over 400 draws the standard deviation is at most 0.025, so 0.08 allows more
// than three of them.
TEST_F(DragonTest, TheMenuDrawsEachTemplateAboutHalfTheTimeIndependently) {
  TwoTemplateSpawner<DragonSpawnMenu>(0.05f);
  RunUntil(30.0);
  ASSERT_GT(made.size(), 400u);
  const int ones = CountMade("Dragon1");
  const int twos = CountMade("Dragon2");
  EXPECT_EQ(ones + twos, static_cast<int>(made.size())) << "the scene's _dragon is never flown";
  EXPECT_NEAR(static_cast<double>(ones) / static_cast<double>(made.size()), 0.5, 0.08);
  int switches = 0;
  for (std::size_t i = 1; i < made.size(); ++i) switches += made[i].name != made[i - 1].name;
  EXPECT_NEAR(static_cast<double>(switches) / static_cast<double>(made.size() - 1), 0.5, 0.08);
}

class SumoTest : public DragonTest {
 protected:
  DragonSpawnSumo& MakeSumo(float startTime) {
    DragonSpawnSumo& s = OnSpawner<DragonSpawnSumo>({3, 0});
    s._dragon = {Dragon("A"), Dragon("B"), Dragon("C")};
    s.minY = 1;
    s.maxY = 4;
    s.startTimeBtwAttack = startTime;
    world.Wake();
    return s;
  }
};

// A start time of -1 gives a second between dragons, 60 frames at 60 a second, plus the frame that
// spawns, hence gaps of 61 or 62. The 1800 further frames leave room for about 29 more dragons,
// comfortably above the 25 asked for.
TEST_F(SumoTest, FirstDragonInTheFirstFrameThenOneEveryPeriodPlusAFrame) {
  MakeSumo(-1.0f);
  Frames(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].frame, 1u);
  Frames(60 * 30);
  ASSERT_GE(made.size(), 25u);
  for (std::size_t i = 1; i < made.size(); ++i) {
    const std::uint64_t gap = made[i].frame - made[i - 1].frame;
    EXPECT_GE(gap, 61u);
    EXPECT_LE(gap, 62u);
  }
  for (const Made& m : made) {
    EXPECT_FLOAT_EQ(m.at.x, 3.0f);
    EXPECT_GE(m.at.y, 1.0f);
    EXPECT_LE(m.at.y, 4.0f);
  }
  EXPECT_GT(CountMade("A"), 0);
  EXPECT_GT(CountMade("B"), 0);
  EXPECT_GT(CountMade("C"), 0);
  // A life of 10 s is 600 frames, and with gaps of at least 61 frames no more than ten dragons fit
  // into it.
  EXPECT_LE(world.Count("A(Clone)") + world.Count("B(Clone)") + world.Count("C(Clone)"), 10)
      << "each dragon is gone 10 s after it was made";
}

TEST_F(SumoTest, ADragonEveryFrameWithoutANegativeStartTime) {
  MakeSumo(0.0f);
  Frames(5);
  EXPECT_EQ(made.size(), 5u);
}

// The two causes are tried one at a time: first the spawner is off while time runs, then it is on
// while time stands. Both must leave Timer as it was.
TEST_F(SumoTest, TheCountHoldsWhileTheSpawnerIsOffOrTimeStands) {
  DragonSpawnSumo& sumo = MakeSumo(-1.0f);
  Frames(31);  // the first dragon, then half the period
  ASSERT_EQ(made.size(), 1u);
  const float timer = sumo.Timer;
  sumo.Object().SetActive(false);
  Frames(300);
  EXPECT_EQ(made.size(), 1u);
  EXPECT_FLOAT_EQ(sumo.Timer, timer);
  world.Time().timeScale = 0.0f;
  sumo.Object().SetActive(true);
  Frames(300);
  EXPECT_EQ(made.size(), 1u);
  EXPECT_FLOAT_EQ(sumo.Timer, timer);
  world.Time().timeScale = 1.0f;
  const std::uint64_t back = world.Time().frameCount;
  Frames(60);
  ASSERT_EQ(made.size(), 2u);
  // About 30 of the 61 frames were used before the stop, so some 30 remain. A count begun afresh
  // would bring the second dragon only after about 61 frames, past the upper limit of 33.
  EXPECT_GE(made[1].frame - back, 29u) << "the count went on from where it stood";
  EXPECT_LE(made[1].frame - back, 33u);
}

}  // namespace
}  // namespace game::test

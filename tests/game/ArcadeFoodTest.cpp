// The food spawner and food on a small level built in code: the food rhythm and
// lifetime, counting on the hero only, the win with its prize and achievement, the
// T-Rex waves at their counts and the flags' reset when the level ends.

#include <map>

#include "ArcadeWorld.h"
#include "arcade/ArcadeChoose.h"
#include "arcade/Food.h"
#include "arcade/FoodSpawner.h"
#include "cosmetics/EnemyPanel.h"
#include "shell/AchivmentHelper.h"

namespace game::test {
namespace {

using sf::physics::BodyType;

// Runs a real spawner in a small world. SetUp makes the templates before MakeLevel hands them to
// the spawner, and the tests then step frames and read the panels, labels, store and doubles. The
// count and the win flag are static members of FoodSpawner, so tests write FoodSpawner::num
// directly instead of feeding the hero a hundred pieces.
class FoodTest : public ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    food = MakeTemplate("Food", [](sf::GameObject& o) { o.AddComponent<Food>(); });
    // The builder runs for an enemy as it is made, so the counter keeps the total even after
    // enemies have been removed from the world.
    trex = MakeTemplate("TRex", [this](sf::GameObject&) { ++trexMade; });
    trex2 = MakeTemplate("TRex2", [this](sf::GameObject&) { ++trex2Made; });
  }

  void SetDifficulty(bool hard) {
    // The two flags are written together so that exactly one of them is true.
    ArcadeChoose::MediumMode = !hard;
    ArcadeChoose::HardMode = hard;
  }

  /// The hero (a plain body here), the panels, the labels and the spawner at y = 10.
  FoodSpawner& MakeLevel(float interval = 2.0f) {
    hero = &Box("Player", {0, -20}, BodyType::Dynamic);
    // Nothing supports the hero here, so without this it would fall away from y = -20.
    hero->GetComponent<sf::physics::Rigidbody2D>()->SetGravityScale(0.0f);
    hero->SetTag("Player");
    sf::GameObject& canvas = world.CreateObject("Canvas");
    playPanel = &world.CreateObject("PlayPanel", &canvas);
    winPanel = &world.CreateObject("WinPanel", &canvas);
    // Starts hidden, so that finding it active later proves that the win showed it.
    winPanel->SetActive(false);
    countText = &world.CreateObject("FoodCount", &canvas).AddComponent<sf::Label>();
    coinsText = &world.CreateObject("Coins", &canvas).AddComponent<sf::Label>();
    sf::GameObject& wavePoint = world.CreateObject("TrexWave");
    wavePoint.GetTransform().SetPosition(sf::Vec3{15, 1, 0});

    sf::GameObject& o = world.CreateObject("FoodSpawner");
    o.GetTransform().SetPosition(sf::Vec3{0, 10, 0});
    auto& sound = o.AddComponent<sf::audio::AudioSource>();
    sound.clip.name = "wave";
    // Keeps the source silent at start, so that Heard("wave") counts the waves alone.
    sound.playOnAwake = false;
    spawner = &o.AddComponent<FoodSpawner>();
    spawner->_food = food;
    spawner->WinPanel = winPanel;
    spawner->PlayPanel = playPanel;
    spawner->minX = -3.0f;
    spawner->maxX = 3.0f;
    spawner->_interval = interval;
    spawner->_foodCountText = countText;
    spawner->TrexWave = &wavePoint;
    spawner->TRex = trex;
    spawner->TRex2 = trex2;
    spawner->_prizeCoins1 = 30;
    spawner->_prizeCoins2 = 70;
    spawner->coinsText = coinsText;
    // The fields are filled in before the world wakes. No frame has run when this returns, so a
    // test can still change the spawner, such as its Wave flags, before the first update.
    world.Wake();
    return *spawner;
  }

  int Reports() const { return gamesDouble->ReportCount(AchivmentHelper::achiv2); }

  const sf::Template* food = nullptr;
  const sf::Template* trex = nullptr;
  const sf::Template* trex2 = nullptr;
  int trexMade = 0;
  int trex2Made = 0;
  sf::GameObject* hero = nullptr;
  sf::GameObject* playPanel = nullptr;
  sf::GameObject* winPanel = nullptr;
  sf::Label* countText = nullptr;
  sf::Label* coinsText = nullptr;
  FoodSpawner* spawner = nullptr;
};

// Nine seconds at an interval of 2 s hold births at 0, 2, 4, 6 and 8 s, which makes five pieces.
// The Food template has no body, so a piece is still at the spawner's height when it is first
// seen.
TEST_F(FoodTest, FirstFoodAtOnceThenOneEveryIntervalEachLivingTenSeconds) {
  MakeLevel(2.0f);
  // The map is ordered by id, so walking it gives the pieces in order of birth and the times can
  // be compared with 0, 2, 4 and so on.
  std::map<sf::ObjectId, double> bornAt;  // ids grow with creation
  std::vector<float> xs;
  while (Now() < 9.0) {
    Frames(1);
    for (const auto& o : world.Objects())
      if (!o->IsDestroyed() && o->Name() == "Food(Clone)" && !bornAt.contains(o->Id())) {
        bornAt[o->Id()] = Now();
        const sf::Vec3 p = o->GetTransform().Position();
        xs.push_back(p.x);
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LE(p.x, 3.0f);
        EXPECT_FLOAT_EQ(p.y, 10.0f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
      }
  }
  ASSERT_EQ(bornAt.size(), 5u);
  double expected = 0.0;
  for (const auto& [id, t] : bornAt) {
    EXPECT_NEAR(t, expected, 2 * kFrame);
    expected += 2.0;
  }
  // The places must differ by more than 0.5 within the 6 m range, which a fixed x would fail.
  EXPECT_GT(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()), 0.5f);

  const sf::ObjectId firstId = bornAt.begin()->first;
  // The first piece was born at about 0 s, so 9.9 and 10.1 s lie on the two sides of its 10 s
  // life.
  RunUntil(9.9);
  EXPECT_NE(world.Resolve(firstId), nullptr);
  RunUntil(10.1);
  EXPECT_EQ(world.Resolve(firstId), nullptr) << "a piece nobody ate is gone after 10 s";
}

TEST_F(FoodTest, OnlyTheHeroEatsFood) {
  // With an interval of 100 s the spawner adds just its first piece, which has no body and stays
  // at y = 10, far from the hero.
  MakeLevel(100.0f);
  const sf::Template* piece = MakeTemplate("Piece", [](sf::GameObject& o) {
    o.AddComponent<sf::physics::Rigidbody2D>();
    o.AddComponent<sf::physics::BoxCollider2D>().SetSize({0.4f, 0.4f});
    o.AddComponent<Food>();
  });
  sf::GameObject& floor = Box("Floor", {10, -20}, BodyType::Static);
  Frames(1);
  // Both pieces start 0.6 above the centre of a box, one over the hero and one over the floor, so
  // what differs is the object they touch.
  sf::GameObject& eaten = world.Instantiate(*piece, sf::Vec3{0, -19.4f, 0});
  sf::GameObject& lying = world.Instantiate(*piece, sf::Vec3{10, -19.4f, 0});
  // The ids are taken while both pieces exist, because the reference to the eaten one may not be
  // used after its removal.
  const sf::ObjectId eatenId = eaten.Id();
  const sf::ObjectId lyingId = lying.Id();
  Frames(30);
  EXPECT_EQ(FoodSpawner::num, 1);
  EXPECT_EQ(countText->text, "1");
  EXPECT_EQ(world.Resolve(eatenId), nullptr);
  EXPECT_NE(world.Resolve(lyingId), nullptr) << "food on the floor lies there";
  EXPECT_NE(world.Resolve(floor.Id()), nullptr);
}

struct WinCase {
  bool hard;
  int target;
  int prize;
};

class FoodWinTest : public FoodTest, public ::testing::WithParamInterface<WinCase> {};

// Steps the count from one below the target to the target, then past it, to show where the win
// happens and that its rewards are not repeated.
TEST_P(FoodWinTest, TheTargetWinsOncePaysOnceAndFreezesTheHero) {
  const WinCase& c = GetParam();
  SetDifficulty(c.hard);
  // A balance that is not zero shows that the prize is added to it: medium gives 100 + 30 = 130,
  // hard gives 100 + 70 = 170.
  store.SetInt("Coins", 100);
  MakeLevel(1.0f);
  // A wave whose flag is already true does not start, so the high counts below make no enemies.
  spawner->Wave1 = spawner->Wave2 = spawner->Wave3 = true;  // no waves in the way
  Frames(1);
  EXPECT_EQ(spawner->winCount, c.target);

  // One short of the target, 99 or 199, must change nothing.
  FoodSpawner::num = c.target - 1;
  Frames(2);
  EXPECT_FALSE(FoodSpawner::win);
  EXPECT_TRUE(playPanel->ActiveSelf());

  FoodSpawner::num = c.target;
  Frames(2);
  EXPECT_TRUE(FoodSpawner::win);
  EXPECT_EQ(store.GetInt("Coins"), 100 + c.prize);
  EXPECT_EQ(coinsText->text, std::to_string(100 + c.prize));
  EXPECT_EQ(countText->text, std::to_string(c.target));
  ASSERT_EQ(Reports(), 1);
  EXPECT_DOUBLE_EQ(gamesDouble->reports.back().percent, 100.0);
  EXPECT_EQ(store.GetInt("firstAwin"), 1);
  // The hero is frozen in two ways: its body becomes static and its collider is switched off.
  EXPECT_EQ(hero->GetComponent<sf::physics::Rigidbody2D>()->Type(), BodyType::Static);
  EXPECT_FALSE(hero->GetComponent<sf::physics::BoxCollider2D>()->Enabled());
  EXPECT_FALSE(playPanel->ActiveSelf());
  EXPECT_TRUE(winPanel->ActiveSelf());

  // The 200 frames below must be long enough for the 1 s interval to come round, yet short enough
  // that no piece reaches its 10 s lifetime, or the number of pieces would change for another
  // reason.
  const int pieces = world.Count("Food(Clone)");
  FoodSpawner::num += 3;
  // Switched on by hand, so that it can be off again later just because the spawner went on
  // setting it after the win.
  playPanel->SetActive(true);
  Frames(200);
  EXPECT_EQ(store.GetInt("Coins"), 100 + c.prize) << "the prize is paid once";
  EXPECT_EQ(Reports(), 1);
  EXPECT_FALSE(playPanel->ActiveSelf()) << "the panels are set again in every frame";
  EXPECT_EQ(world.Count("Food(Clone)"), pieces) << "no food after the win";
}

// Medium wins at 100 and pays _prizeCoins1, hard wins at 200 and pays _prizeCoins2.
INSTANTIATE_TEST_SUITE_P(Difficulties, FoodWinTest,
                         ::testing::Values(WinCase{false, 100, 30}, WinCase{true, 200, 70}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {c.hard ? "hard" : "medium"});
                         });

// With the marker already 1 the win still pays, but nothing is reported. No difficulty is set here
// and the medium rules are expected: 100 pieces win, and 5 + 30 = 35 coins.
TEST_F(FoodTest, TheAchievementIsReportedOnlyWhileItsMarkerIsZero) {
  store.SetInt("firstAwin", 1);
  store.SetInt("Coins", 5);
  MakeLevel();
  FoodSpawner::num = 100;
  Frames(3);
  EXPECT_TRUE(FoodSpawner::win);
  EXPECT_EQ(Reports(), 0);
  EXPECT_EQ(store.GetInt("Coins"), 35);
}

// One stage of a wave test. The numbers are running totals, not what this stage alone adds.
struct WaveStep {
  int num;
  int enemiesMade;  // all made so far, counted 5 s after the count was set
  int waveSounds;
};

struct WaveCase {
  bool hard;
  std::vector<WaveStep> steps;
};

class FoodWaveTest : public FoodTest, public ::testing::WithParamInterface<WaveCase> {};

// The steps run one after another on the same level, so a wave already started must not start
// again at a later step. The 5 s wait outlasts the longest wave, whose last enemy comes at 4.1 s.
TEST_P(FoodWaveTest, WavesBeginAtTheirCounts) {
  const WaveCase& c = GetParam();
  SetDifficulty(c.hard);
  MakeLevel(100.0f);
  Frames(1);
  for (const WaveStep& step : c.steps) {
    FoodSpawner::num = step.num;
    RunUntil(Now() + 5.0);
    EXPECT_EQ(trexMade, step.enemiesMade) << "at " << step.num;
    EXPECT_EQ(Heard("wave"), step.waveSounds) << "at " << step.num;
  }
  EXPECT_EQ(trex2Made, 0);
}

// The waves bring 2, 4 and 5 enemies, hence totals of 2, 6 and 11. Medium starts them at 35 and 75
// and has no third one up to 99; hard starts them at 45, 80 and 146. A count that jumps over a
// threshold still starts its wave, and going straight to 146 starts all three, giving 11 enemies
// and 3 sounds.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, FoodWaveTest,
    ::testing::Values(WaveCase{false, {{34, 0, 0}, {35, 2, 1}, {74, 2, 1}, {75, 6, 2}, {99, 6, 2}}},
                      WaveCase{false, {{30, 0, 0}, {36, 2, 1}, {80, 6, 2}}},  // counts that jump over a threshold
                      WaveCase{true, {{44, 0, 0}, {45, 2, 1}, {79, 2, 1}, {80, 6, 2}, {145, 6, 2}, {146, 11, 3}}},
                      WaveCase{true, {{146, 11, 3}, {199, 11, 3}}}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {c.hard ? "hard" : "medium"});
                         });

TEST_F(FoodTest, TheThirdWaveSpacingPlaceAndLifetime) {
  SetDifficulty(true);
  MakeLevel(100.0f);
  // Marks the first two waves as done, since a count of 146 would otherwise start them as well and
  // mix their enemies with the third wave's.
  spawner->Wave1 = spawner->Wave2 = true;
  Frames(1);
  FoodSpawner::num = 146;
  Frames(1);
  // The first enemy was made during the frame just run, so the wave's clock starts one frame back.
  const double t0 = Now() - kFrame;
  ASSERT_EQ(trexMade, 1);
  sf::GameObject* firstEnemy = world.Find("TRex(Clone)");
  ASSERT_NE(firstEnemy, nullptr);
  EXPECT_FLOAT_EQ(firstEnemy->GetTransform().Position().x, 15.0f);
  EXPECT_FLOAT_EQ(firstEnemy->GetTransform().Position().y, 1.0f);
  const sf::ObjectId firstId = firstEnemy->Id();
  // Gaps 0.5, 0.8, 1.8 and 1: enemies at 0, 0.5, 1.3, 3.1 and 4.1 s.
  const std::vector<std::pair<double, int>> expected = {{0.4, 1}, {0.6, 2}, {1.2, 2}, {1.4, 3},
                                                        {3.0, 3}, {3.2, 4}, {4.0, 4}, {4.2, 5}, {8.0, 5}};
  // The checks sit 0.1 s before and after an expected birth, for instance 1.2 s still has two
  // enemies and 1.4 s has three. The last one, at 8 s, shows that no sixth follows.
  for (const auto& [at, count] : expected) {
    RunUntil(t0 + at);
    EXPECT_EQ(trexMade, count) << "at " << at << " s";
  }
  RunUntil(t0 + 14.9);
  EXPECT_NE(world.Resolve(firstId), nullptr);
  RunUntil(t0 + 15.1);
  EXPECT_EQ(world.Resolve(firstId), nullptr) << "a wave enemy is removed 15 s after it was made";
  // The second enemy was made at 0.5 s and lasts until 15.5 s, so at 15.1 s just the first is
  // missing and four of five remain.
  EXPECT_EQ(world.Count("TRex(Clone)"), 4);
}

struct ColourCase {
  bool blue;
  bool orange;
  bool hard;
  bool second;
};

class FoodColourTest : public FoodTest, public ::testing::WithParamInterface<ColourCase> {};

// TRex2 comes for blue on medium and for orange on hard; the other pairs give TRex. With both
// colours set, the one that matches the difficulty counts, so TRex2 comes on either.
TEST_P(FoodColourTest, TheColourChoosesTheWaveEnemy) {
  const ColourCase& c = GetParam();
  EnemyPanel::BlueSkin = c.blue;
  EnemyPanel::OrangeSkin = c.orange;
  SetDifficulty(c.hard);
  MakeLevel(100.0f);
  Frames(1);
  // 50 is past the first threshold on both difficulties (35 and 45) and below the second (75 and
  // 80), so exactly one wave of two enemies is due.
  FoodSpawner::num = 50;
  RunUntil(2.0);
  EXPECT_EQ(trexMade, c.second ? 0 : 2);
  EXPECT_EQ(trex2Made, c.second ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, FoodColourTest,
                         ::testing::Values(ColourCase{true, false, false, true}, ColourCase{false, true, true, true},
                                           ColourCase{true, false, true, false}, ColourCase{false, true, false, false},
                                           ColourCase{false, false, false, false}, ColourCase{true, true, true, true},
                                           ColourCase{true, true, false, true}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {NamePart("blue", c.blue), NamePart("orange", c.orange), NamePart("hard", c.hard)});
                         });

TEST_F(FoodTest, TheCountAndTheWinAreResetWhenTheLevelEndsNotWhenItStarts) {
  // Set before the level exists, so a reset at the start would show up as 0 instead of 5.
  FoodSpawner::num = 5;
  MakeLevel(100.0f);
  Frames(1);
  EXPECT_EQ(FoodSpawner::num, 5);
  EXPECT_EQ(countText->text, "5");
  FoodSpawner::num = 100;
  Frames(1);
  ASSERT_TRUE(FoodSpawner::win);
  // Destroying the spawner stands for the end of the level. The frame after it lets the removal
  // take effect before the static members are read.
  world.Destroy(spawner->Object());
  Frames(1);
  EXPECT_EQ(FoodSpawner::num, 0);
  EXPECT_FALSE(FoodSpawner::win);
}

}  // namespace
}  // namespace game::test

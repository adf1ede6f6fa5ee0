// The deathmatch bot on a small arena: its strict steering, its swing, its shield and
// pickups, its death, the timed respawn with its text cycle, and its decision schedules.

#include "DeathmatchWorld.h"
#include "deathmatch/Deathmatch.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"

namespace game::test {
namespace {

struct SteerCase {
  float playerDx;  // the player's x minus the bot's
  bool aggressive;
  bool playerDead;
  bool chest;      // a chest point chosen, 5 m to the bot's left
  float run;
};

class BotSteerTest : public DeathmatchWorld, public ::testing::WithParamInterface<SteerCase> {};

// Floating bot and player (no gravity), so only the steering moves the bot.
TEST_P(BotSteerTest, StrictComparisonsAndTheRulesInOrder) {
  const SteerCase& c = GetParam();
  MakeFighter({c.playerDx, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  Frames(1);
  bot->Agressive = c.aggressive;
  PlayerPvp::isDead = c.playerDead;
  bot->_chestPoint = c.chest ? chests[0] : nullptr;
  chests[0]->GetTransform().SetPosition(sf::Vec3{-5, 5, 0});
  botObject->GetTransform().SetPosition(sf::Vec2{0, 5});
  Frames(1);
  EXPECT_FLOAT_EQ(bot->run, c.run);
  EXPECT_EQ(botAnimator->GetBool("isRunning"), c.run != 0.0f);
  if (c.run != 0.0f) {
    // Unturned art faces -x: turned while moving toward +x.
    EXPECT_EQ(bot->Flip, c.run < 0.0f);
    EXPECT_FLOAT_EQ(botObject->GetTransform().LocalYaw(), c.run > 0.0f ? 180.0f : 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BotSteerTest,
    ::testing::Values(SteerCase{1.0f, true, false, false, 0}, SteerCase{1.05f, true, false, false, 8},
                      SteerCase{-1.0f, true, false, false, 0}, SteerCase{-1.05f, true, false, false, -8},
                      SteerCase{6.0f, true, true, true, 0},     // hunting a dead player: stands, chest or not
                      SteerCase{0.5f, false, false, true, -8},  // not hunting: walks to its chest past the player
                      SteerCase{6.0f, false, false, false, 0}   // no chest chosen yet: waits where it is
                      ));

TEST_F(DeathmatchWorld, BotStopsWithinOneMetreOfItsChestAndRunsFastWithSpeed) {
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  Frames(1);
  bot->_chestPoint = chests[0];
  chests[0]->GetTransform().SetPosition(sf::Vec3{-1.0f, 5, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(bot->run, 0.0f);  // exactly 1 m: no move
  chests[0]->GetTransform().SetPosition(sf::Vec3{-1.05f, 5, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(bot->run, -8.0f);
  bot->isSpeedBoost = true;
  chests[0]->GetTransform().SetPosition(sf::Vec3{20, 5, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(bot->run, 14.0f);
}

TEST_F(DeathmatchWorld, BotSwingsOncePerRestAndScoresEvenOnAShield) {
  MakeFighter({5, 5}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  physics->SetLayersCollide(kFighterLayer, kBotLayer, false);  // no pushing apart; the swing's query still finds it
  Frames(3);
  bot->Agressive = false;
  bot->_chestPoint = nullptr;  // standing, turned toward +x
  EnemyPvp::_scoreCountEnemy = 50;
  PlayerPvp::ShieldPlayerPvp = true;
  fighterObject->GetTransform().SetPosition(sf::Vec2{0.95f, 5});
  Frames(1);  // within 1 m: the first frame swings
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 270);
  EXPECT_EQ(fighter->Health, 5);
  EXPECT_FALSE(PlayerPvp::ShieldPlayerPvp);
  EXPECT_TRUE(botAnimator->GetTrigger("Attack"));
  RunUntil(Now() + 0.7);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 270);  // resting for 0.76 s
  RunUntil(Now() + 0.1);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 490);
  EXPECT_EQ(fighter->Health, 4);
  // Just over 1 m away: no swing at all.
  fighterObject->GetTransform().SetPosition(sf::Vec2{botObject->GetTransform().Position().x + 1.01f, 5});
  RunUntil(Now() + 1.0);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 490);
}

TEST_F(DeathmatchWorld, BotShieldTakesOneHitAndAnyHitMakesItHunt) {
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  Frames(1);
  PickupOn(*botObject, "Protect");
  Frames(3);
  EXPECT_TRUE(EnemyPvp::ShieldEnemy);
  EXPECT_TRUE(botShield->ActiveSelf());
  const int score = EnemyPvp::_scoreCountEnemy;
  bot->Agressive = false;
  bot->TakeDamage(4);
  EXPECT_TRUE(bot->Agressive);
  EXPECT_EQ(bot->Health, 5);
  EXPECT_FALSE(EnemyPvp::ShieldEnemy);
  EXPECT_FALSE(botShield->ActiveSelf());
  EXPECT_EQ(world.Count("ShieldFX(Clone)"), 1);
  bot->TakeDamage(4);
  EXPECT_EQ(bot->Health, 1);
  EXPECT_EQ(Heard("crack"), 2);  // the hit sound plays on every hit
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, score);
}

TEST_F(DeathmatchWorld, BotPickupScores) {
  struct Case {
    const char* tag;
    int score;
  } cases[] = {{"Protect", 100}, {"DargonWave", 95}, {"Speed", 40}, {"BombWave", 45}, {"Health", 75}};
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  Frames(1);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 50);  // medium difficulty
  for (const Case& c : cases) {
    const int before = EnemyPvp::_scoreCountEnemy;
    PickupOn(*botObject, c.tag);
    Frames(3);
    EXPECT_EQ(EnemyPvp::_scoreCountEnemy, before + c.score) << c.tag;
  }
  EXPECT_TRUE(bot->isSpeedBoost);
  bot->Health = 7;
  PickupOn(*botObject, "Health");
  Frames(3);
  EXPECT_EQ(bot->Health, 5);
}

// The bot's bomb waves share its own counter as the fighter's do and pay 250 each; its
// dragon wave scores only at the pickup.
TEST_F(DeathmatchWorld, BotBombWavesShareTheirCounterAndItsDragonWaveScoresOnce) {
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  sf::GameObject& wave = world.CreateObject("BotDragonWave");
  wave.SetActive(false);
  bot->DragonWaveObject = &wave;
  bot->_dragonTimer = 3.0f;
  bot->_intervalBomb = 1.5f;  // waits of 1.3..2.0 s: alone a wave takes at least 15.6 s
  bot->Point1 = bot->Point2 = bot->Point3 = bot->Point4 = bot->Point5 = chests[2];
  Frames(1);
  EnemyPvp::_scoreCountEnemy = 0;
  PickupOn(*botObject, "DargonWave");
  Frames(3);
  EXPECT_TRUE(wave.ActiveSelf());
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 95);
  RunUntil(Now() + 3.1);
  EXPECT_FALSE(wave.ActiveSelf());
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 95);

  const double start = Now();
  PickupOn(*botObject, "BombWave");
  Frames(1);
  PickupOn(*botObject, "BombWave");
  Frames(2);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 185);
  EXPECT_EQ(bot->_countBombs, 2);
  while (EnemyPvp::_scoreCountEnemy < 435 && Now() - start < 60.0) Frames(1);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 435);
  EXPECT_LT(Now() - start, 15.6);  // sooner than one wave on its own
  while (EnemyPvp::_scoreCountEnemy < 685 && Now() - start < 60.0) Frames(1);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 685);
  EXPECT_EQ(bot->_countBombs, 0);
  EXPECT_GT(world.Count("Bomb(Clone)"), 10);
}

// The fighter and the bot run one bomb-wave rule with their own pause bounds around
// the mean interval: the fighter's from 0.5 s below to 0.2 s above, the bot's from
// 0.2 s below to 0.5 s above. Eleven pauses each: bounds swapped would show.
TEST_F(DeathmatchWorld, BombWavePausesKeepEachSidesBounds) {
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  fighter->_intervalBomb = 2.0f;
  bot->_intervalBomb = 2.0f;
  fighter->Bomb = nullptr;  // the counting is what matters here, not the bombs
  bot->Bomb = nullptr;
  Frames(1);
  PickupOn(*fighterObject, "BombWave");
  PickupOn(*botObject, "BombWave");
  struct Side {
    const int* drops;
    double below, above;
    int seen = 0;
    double last = 0.0;
    std::vector<double> pauses;
  } sides[] = {{&fighter->_countBombs, 1.5, 2.2}, {&bot->_countBombs, 1.8, 2.5}};
  const double start = Now();
  while (Now() - start < 40.0) {
    Frames(1);
    for (Side& side : sides) {
      if (*side.drops > side.seen) {
        if (side.seen > 0) side.pauses.push_back(Now() - side.last);
        side.last = Now();
      }
      side.seen = *side.drops;
    }
  }
  const double frame = 1.0 / 30.0;
  for (const Side& side : sides) {
    ASSERT_EQ(side.pauses.size(), 11u);
    for (double pause : side.pauses) {
      EXPECT_GE(pause, side.below - frame);
      EXPECT_LE(pause, side.above + frame);
    }
  }
  EXPECT_EQ(fighter->_countBombs, 0);
  EXPECT_EQ(bot->_countBombs, 0);
}

TEST_F(DeathmatchWorld, HardDifficultyStartsTheBotAt150AndLeavingResetsTo100) {
  Deathmatch::DifficultPvpHard = true;
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f);
  Frames(1);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 150);
  world.Destroy(*botObject);
  Frames(1);
  EXPECT_EQ(EnemyPvp::_scoreCountEnemy, 100);
}

// Death on the killing hit, one respawn however often the dead bot is hit, the text
// cycle second by second, and the return at the respawn point with 5 health.
TEST_F(DeathmatchWorld, BotDiesRespawnsOnceAndCyclesItsText) {
  Floor();
  MakeFighter({-20, 0.76f});
  MakeBot({0, 0.76f}, fighterObject);
  Frames(5);
  const double died = Now();
  bot->TakeDamage(5);
  EXPECT_TRUE(bot->isDeadEnemy);
  EXPECT_TRUE(bot->onceForDeath);
  EXPECT_TRUE(botAnimator->GetBool("Death"));
  EXPECT_TRUE(respawning->ActiveSelf());
  EXPECT_EQ(respawningText->text, "ENEMY RESPAWNING");
  bot->TakeDamage(2);  // hits on the dead bot: health falls further, no second respawn
  EXPECT_EQ(bot->Health, -2);
  const char* texts[] = {"ENEMY RESPAWNING.", "ENEMY RESPAWNING..", "ENEMY RESPAWNING...", "ENEMY RESPAWNING...."};
  for (int n = 0; n < 4; ++n) {
    RunUntil(died + n + 1.5);
    EXPECT_EQ(respawningText->text, texts[n]) << n;
    EXPECT_TRUE(bot->isDeadEnemy);
  }
  while (bot->isDeadEnemy && Now() < died + 6.0) Frames(1);
  EXPECT_NEAR(Now() - died, 5.0, 0.05);
  EXPECT_NEAR(botObject->GetTransform().Position().x, 20.0f, 0.2f);
  EXPECT_FALSE(bot->onceForDeath);
  EXPECT_EQ(bot->Health, 5);
  EXPECT_FALSE(respawning->ActiveSelf());
  EXPECT_FALSE(botAnimator->GetBool("Death"));
  // The next death starts the text from its first step again.
  RunUntil(Now() + 0.5);
  bot->TakeDamage(9);
  EXPECT_EQ(respawningText->text, "ENEMY RESPAWNING");
  RunUntil(Now() + 1.2);
  EXPECT_EQ(respawningText->text, "ENEMY RESPAWNING.");
}

// Schedules are never cancelled: a respawn that finds `once` false adds one more.
TEST_F(DeathmatchWorld, RespawnAddsADecisionScheduleOnlyWhenNoDecisionIsInHand) {
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f, 1000.0f);
  Frames(1);
  EXPECT_EQ(bot->schedules, 1);
  EXPECT_TRUE(bot->once || bot->_chestPoint != nullptr);  // the first decision came at once
  bot->once = false;
  bot->TakeDamage(5);
  RunUntil(Now() + 5.1);
  EXPECT_FALSE(bot->isDeadEnemy);
  EXPECT_EQ(bot->schedules, 2);
  bot->once = true;
  bot->TakeDamage(5);
  RunUntil(Now() + 5.1);
  EXPECT_FALSE(bot->isDeadEnemy);
  EXPECT_EQ(bot->schedules, 2);
}

TEST_F(DeathmatchWorld, DecisionsSwitchBetweenHuntingAndChests) {
  MakeFighter({30, 10}, 0.0f);
  MakeBot({0, 5}, fighterObject, 0.0f, 2.0f);  // decisions every 0.5..3.5 s
  Frames(1);
  int hunting = 0, chest = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    if (bot->Agressive) ++hunting;
    else if (bot->_chestPoint) ++chest;
  }
  EXPECT_GT(hunting, 60 * 5);
  EXPECT_GT(chest, 60 * 5);
  EXPECT_EQ(bot->schedules, 1);
}

TEST_F(DeathmatchWorld, MarkersJumpTheBotAndJumpEnemyWorksInTheAir) {
  Floor();
  MakeFighter({-20, 0.76f});
  MakeBot({0, 0.76f}, fighterObject);
  bot->_jumpHeight = 6.0f;
  auto marker = [&](const std::string& tag, sf::Vec2 at, sf::Vec2 size) -> sf::GameObject& {
    sf::GameObject& m = world.CreateObject(tag + "Marker");
    m.SetTag(tag);
    m.GetTransform().SetPosition(sf::Vec3{at.x, at.y, 0});
    auto& box = m.AddComponent<sf::physics::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
    world.Wake();
    return m;
  };
  Frames(10);
  bot->Agressive = false;
  bot->_chestPoint = chests[0];  // walking to x -10, over a marker at -3
  marker("Enemy", {-3, 0.76f}, {0.4f, 1.0f});
  double jumped = 0;
  for (int i = 0; i < 90 && jumped == 0; ++i) {
    Frames(1);
    if (botBody->Velocity().y > 2.0f) jumped = botObject->GetTransform().Position().x;
  }
  EXPECT_NEAR(jumped, -3.0, 1.0);
  Seconds(2.0f);
  // Falling through markers: "Enemy" does nothing in the air, "JumpEnemy" jumps anyway.
  bot->_chestPoint = nullptr;
  botObject->GetTransform().SetPosition(sf::Vec2{botObject->GetTransform().Position().x, 5});
  botBody->SetVelocity({0, -1});
  marker("Enemy", {0, 3.5f}, {40, 0.3f});
  Frames(20);
  EXPECT_LT(botBody->Velocity().y, -1.0f);
  marker("JumpEnemy", {0, 2.2f}, {40, 0.3f});
  bool up = false;
  for (int i = 0; i < 40 && !up; ++i) {
    Frames(1);
    up = botBody->Velocity().y > 2.0f;
  }
  EXPECT_TRUE(up);
}

}  // namespace
}  // namespace game::test

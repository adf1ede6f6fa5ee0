// The deathmatch fighter on a small arena built in code: the stick, the shield, the
// pickups and their scores, the dragon wave and the bomb waves' shared counter.

#include "DeathmatchWorld.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"

namespace game::test {
namespace {

struct StickCase {
  float h;
  float velocityX;
  bool running;
  float yaw;  // after the step; the fighter starts turned (180)
};

class FighterStickTest : public DeathmatchWorld, public ::testing::WithParamInterface<StickCase> {};

TEST_P(FighterStickTest, DeadZoneSpeedAndFacing) {
  const StickCase& c = GetParam();
  MakeFighter({0, 5}, 0.0f);
  fighterObject->GetTransform().SetLocalYaw(180.0f);
  stick->SetAxes(c.h, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(fighter->run, c.velocityX);
  EXPECT_NEAR(fighterBody->Velocity().x, c.velocityX, 1e-4);
  EXPECT_EQ(fighterAnimator->GetBool("isRunning"), c.running);
  EXPECT_FLOAT_EQ(fighterObject->GetTransform().LocalYaw(), c.yaw);
}

INSTANTIATE_TEST_SUITE_P(Axes, FighterStickTest,
                         ::testing::Values(StickCase{0.2f, 0, false, 180}, StickCase{-0.2f, 0, false, 180},
                                           StickCase{0.21f, -8, true, 180}, StickCase{-0.21f, 8, true, 0},
                                           StickCase{1.0f, -8, true, 180}, StickCase{-1.0f, 8, true, 0}));

TEST_F(DeathmatchWorld, FighterJumpsAtMinusPointSevenOnTheGroundOnly) {
  Floor();
  MakeFighter({0, 0.76f});
  Seconds(0.5f);
  ASSERT_TRUE(fighter->_grounded);
  stick->SetAxes(0, -0.69f);
  Seconds(0.3f);
  EXPECT_LT(fighterObject->GetTransform().Position().y, 0.9f);
  stick->SetAxes(0, -0.7f);
  Frames(3);
  EXPECT_GT(fighterBody->Velocity().y, 3.0f);
  EXPECT_TRUE(fighterAnimator->GetTrigger("Jump") || fighterObject->GetTransform().Position().y > 0.9f);
  // A dead fighter neither runs nor jumps.
  Seconds(1.5f);
  PlayerPvp::isDead = true;
  stick->SetAxes(-1, -1);
  Seconds(0.5f);
  EXPECT_LT(fighterObject->GetTransform().Position().y, 0.9f);
  EXPECT_FLOAT_EQ(fighter->run, 0.0f);
}

TEST_F(DeathmatchWorld, ShieldTakesExactlyOneHitThenHealthCounts) {
  MakeFighter({0, 5}, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 5.0f);
  PickupOn(*fighterObject, "Protect");
  Frames(3);
  EXPECT_TRUE(PlayerPvp::ShieldPlayerPvp);
  EXPECT_TRUE(fighterShield->ActiveSelf());
  EXPECT_EQ(fighter->_scoreCount, 130);
  EXPECT_EQ(scoreText->text, "130");
  Seconds(1.0f);  // the pickup's sound is over: the hit sound plays only on a silent source

  fighter->TakeDamage(3);
  EXPECT_EQ(fighter->Health, 5);
  EXPECT_FALSE(PlayerPvp::ShieldPlayerPvp);
  EXPECT_FALSE(fighterShield->ActiveSelf());
  EXPECT_TRUE(fighterAnimator->GetTrigger("Hit"));
  EXPECT_EQ(world.Count("ShieldFX(Clone)"), 1);
  EXPECT_EQ(world.Count("HitFX(Clone)"), 0);
  EXPECT_EQ(Heard("hit"), 1);

  fighter->TakeDamage(3);
  EXPECT_EQ(fighter->Health, 2);
  EXPECT_FLOAT_EQ(slider->value, 2.0f);
  EXPECT_EQ(world.Count("HitFX(Clone)"), 1);
  EXPECT_EQ(Heard("hit"), 1);  // the first hit's sound is still playing
}

TEST_F(DeathmatchWorld, SecondShieldAddsScoreButNoExtraProtection) {
  MakeFighter({0, 5}, 0.0f);
  Frames(1);
  PickupOn(*fighterObject, "Protect");
  Frames(3);
  PickupOn(*fighterObject, "Protect");
  Frames(3);
  EXPECT_EQ(fighter->_scoreCount, 260);
  fighter->TakeDamage(1);
  fighter->TakeDamage(1);
  EXPECT_EQ(fighter->Health, 4);
}

TEST_F(DeathmatchWorld, HealthPickupCapsAtFive) {
  struct Case {
    int before, after;
  } cases[] = {{3, 4}, {4, 5}, {5, 5}, {8, 5}};
  MakeFighter({0, 5}, 0.0f);
  Frames(1);
  int score = 0;
  for (const Case& c : cases) {
    fighter->Health = c.before;
    PickupOn(*fighterObject, "Health");
    Frames(3);
    score += 85;
    EXPECT_EQ(fighter->Health, c.after) << c.before;
    EXPECT_FLOAT_EQ(slider->value, static_cast<float>(c.after));
    EXPECT_EQ(fighter->_scoreCount, score);
  }
  EXPECT_EQ(world.Count("HeartFX(Clone)"), 4);
}

TEST_F(DeathmatchWorld, SpeedBoostEndsFiveSecondsAfterTheFirstPickup) {
  MakeFighter({0, 5}, 0.0f);
  Frames(1);
  PickupOn(*fighterObject, "Speed");
  Frames(3);
  EXPECT_TRUE(fighter->isSpeedBoost);
  EXPECT_EQ(fighter->_scoreCount, 50);
  stick->SetAxes(-1, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(fighter->run, 14.0f);
  fighterObject->GetTransform().SetPosition(sf::Vec2{0, 5});
  RunUntil(Now() + 3.0);
  PickupOn(*fighterObject, "Speed");
  Frames(3);
  RunUntil(Now() + 2.1);  // 5 s after the first pickup, 2 s after the second
  EXPECT_FALSE(fighter->isSpeedBoost);
  EXPECT_FLOAT_EQ(fighter->run, 8.0f);
}

TEST_F(DeathmatchWorld, DragonWaveIsWorth315AndSwitchesItsObjectForItsLength) {
  MakeFighter({0, 5}, 0.0f);
  Frames(1);
  PickupOn(*fighterObject, "DargonWave");
  Frames(3);
  EXPECT_EQ(fighter->_scoreCount, 215);
  EXPECT_TRUE(dragonWave->ActiveSelf());
  EXPECT_EQ(Heard("wave"), 1);
  RunUntil(Now() + 4.1);
  EXPECT_FALSE(dragonWave->ActiveSelf());
  EXPECT_EQ(fighter->_scoreCount, 315);
}

// Two bomb waves share one counter: the first to find it at 12 pays 300, sets it back
// to 0 and ends; the other goes on counting from there and pays 300 in its turn.
TEST_F(DeathmatchWorld, BombWavesShareTheirStepCounter) {
  MakeFighter({0, 5}, 0.0f);
  fighter->_intervalBomb = 2.0f;  // waits of 1.5..2.2 s: alone a wave takes at least 18 s
  Frames(1);
  const double start = Now();
  PickupOn(*fighterObject, "BombWave");
  Frames(1);
  PickupOn(*fighterObject, "BombWave");
  Frames(2);
  EXPECT_EQ(fighter->_scoreCount, 90);
  EXPECT_EQ(fighter->_countBombs, 2);
  while (fighter->_scoreCount < 390 && Now() - start < 60.0) Frames(1);
  EXPECT_EQ(fighter->_scoreCount, 390);
  EXPECT_LT(Now() - start, 18.0);  // sooner than one wave on its own
  EXPECT_LE(fighter->_countBombs, 1);
  while (fighter->_scoreCount < 690 && Now() - start < 60.0) Frames(1);
  EXPECT_EQ(fighter->_scoreCount, 690);
  EXPECT_EQ(fighter->_countBombs, 0);
  const int bombs = world.Count("Bomb(Clone)");
  EXPECT_GT(bombs, 10);
  EXPECT_LE(bombs, 26);  // at most one bomb per step
  RunUntil(Now() + 5.0);
  EXPECT_EQ(fighter->_scoreCount, 690);  // both chains have ended
  EXPECT_EQ(world.Count("Bomb(Clone)"), bombs);
}

TEST_F(DeathmatchWorld, FighterAttackScoresOnlyOnALivingBot) {
  MakeFighter({0, 5}, 0.0f);
  MakeBot({1.2f, 5}, fighterObject, 0.0f);
  Frames(1);
  fighterObject->GetTransform().SetLocalYaw(0.0f);  // facing the bot at +x
  bot->Health = 3;
  int expected = 0;
  for (int hit = 0; hit < 4; ++hit) {
    fighter->Attack();
    fighter->Attack();  // locked: nothing more
    if (hit < 2) expected += 235;
    EXPECT_EQ(fighter->_scoreCount, expected) << hit;
    EXPECT_FALSE(fighter->_attack);
    RunUntil(Now() + 0.65);
    EXPECT_FALSE(fighter->_attack);
    RunUntil(Now() + 0.1);
    EXPECT_TRUE(fighter->_attack);
  }
  EXPECT_TRUE(bot->isDeadEnemy);
  EXPECT_EQ(bot->Health, -1);  // the dead bot took the fourth blow too
}

TEST_F(DeathmatchWorld, OnDisableClearsTheMatchButNotTheShield) {
  MakeFighter({0, 5}, 0.0f);
  Frames(1);
  PickupOn(*fighterObject, "Protect");
  Frames(3);
  PlayerPvp::isDead = true;
  fighter->_countBombs = 7;
  world.Destroy(*fighterObject);
  Frames(1);
  EXPECT_FALSE(PlayerPvp::isDead);
  EXPECT_TRUE(PlayerPvp::ShieldPlayerPvp);
}

}  // namespace
}  // namespace game::test

// The end of a match: the advert counter shared with the arcade, the final texts and
// their colour, the margin, the trophy change and its floor, the leaderboard report,
// the league recount and the once-only achievements.

#include "DeathmatchWorld.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/Leagues.h"
#include "deathmatch/PlayerPvp.h"
#include "shell/AchivmentHelper.h"

namespace game::test {
namespace {

class ResultTest : public DeathmatchWorld {
 protected:
  void SetUp() override {
    DeathmatchWorld::SetUp();
    AchivmentHelper::achiv3 = "achievement_pvp_win";
    AchivmentHelper::achiv5 = "achievement_champion";
    AchivmentHelper::leaderboard = "leaderboard_champions";
    adsDouble->Initialize("test", true);  // as the ShowAddSimple of the arena does on start
    adsDouble->SetReady("video", true);
    MakeFighter({0, 5}, 0.0f);
    Frames(1);
  }

  /// Ends the match with the fighter at `player` points and the bot at `enemy`.
  void EndMatch(int player, int enemy) {
    fighter->_scoreCount = player;
    EnemyPvp::_scoreCountEnemy = enemy;
    fighter->TakeDamage(fighter->Health);
    Frames(2);  // the services' answers
  }
  int DrawnTrophies() const { return std::atoi(trophyText->text.c_str() + 1); }
  bool Green() const { return finalResult->colour.g == 1.0f && finalResult->colour.r == 0.0f; }
};

TEST_F(ResultTest, FinalTextsAndTheMarginExactlyAtScoreToWinLoses) {
  EndMatch(1015, 715);  // difference exactly 300
  EXPECT_EQ(finalPlayer->text, "1015");
  EXPECT_EQ(finalEnemy->text, "715");
  EXPECT_EQ(finalResult->text, "300");
  EXPECT_FALSE(Green());
  EXPECT_EQ(finalResult->colour.r, 1.0f);
  EXPECT_EQ(trophyText->text[0], '-');
  EXPECT_FALSE(playPanel->ActiveSelf());
  EXPECT_TRUE(losePanel->ActiveSelf());
  EXPECT_EQ(Heard("crack"), 1);
  EXPECT_TRUE(PlayerPvp::isDead);
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  EXPECT_TRUE(fighterAnimator->GetBool("isDead"));
}

TEST_F(ResultTest, OneAboveTheMarginWinsAndPaysTrophies) {
  EndMatch(1016, 715);
  EXPECT_EQ(finalResult->text, "301");
  EXPECT_TRUE(Green());
  EXPECT_EQ(trophyText->text[0], '+');
  const int n = DrawnTrophies();
  EXPECT_GE(n, 27);
  EXPECT_LE(n, 32);
  EXPECT_EQ(store.GetInt("Trophy", 0), n);
  EXPECT_EQ(Heard("open"), 1);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_pvp_win"), 1);
  EXPECT_EQ(store.GetInt("firstPwin", 0), 1);
}

TEST_F(ResultTest, NegativeDifferenceKeepsItsSignInRed) {
  EndMatch(510, 1015);
  EXPECT_EQ(finalResult->text, "-505");
  EXPECT_FALSE(Green());
}

TEST_F(ResultTest, TrophyFloorAtZeroShowsTheDrawnNumber) {
  store.SetInt("Trophy", 10);
  EndMatch(0, 50);
  const int n = DrawnTrophies();
  EXPECT_GE(n, 25);
  EXPECT_LE(n, 29);
  EXPECT_EQ(trophyText->text, "-" + std::to_string(n));
  EXPECT_EQ(store.GetInt("Trophy", -1), 0);
  EXPECT_EQ(store.GetInt("League", -1), 0);
}

// After a loss at 0 the stored total (0) is still reported, and the log says so.
TEST_F(ResultTest, LeaderboardGetsTheStoredTotalAfterEveryEnd) {
  EndMatch(0, 50);
  ASSERT_EQ(gamesDouble->scores.size(), 1u);
  EXPECT_EQ(gamesDouble->scores[0].score, 0);
  EXPECT_EQ(gamesDouble->scores[0].leaderboardId, "leaderboard_champions");
  EXPECT_TRUE(Logged("LeaderBoard Upgrade"));
  // A failed report changes nothing and still logs.
  sf::log::ClearHistory();
  gamesDouble->reportsSucceed = false;
  store.SetInt("Trophy", 500);
  PlayerPvp::isDead = false;
  fighter->Health = 1;
  EndMatch(2000, 50);
  ASSERT_EQ(gamesDouble->scores.size(), 2u);
  EXPECT_EQ(gamesDouble->scores[1].score, store.GetInt("Trophy", 0));
  EXPECT_GT(store.GetInt("Trophy", 0), 500);
  EXPECT_TRUE(Logged("LeaderBoard Upgrade"));
}

// "Add" counts match ends, won or lost, with arcade losses: the seventh asks for an
// advert and starts the count again, ready or not.
TEST_F(ResultTest, SeventhCountedEndAcrossBothModesAsksForAnAdvert) {
  store.SetInt("Add", 6);  // six counted ends so far, arcade losses among them
  EndMatch(2000, 50);      // a win counts too
  EXPECT_EQ(adsDouble->ShownCount("video"), 1);
  EXPECT_EQ(store.GetInt("Add", -1), 0);
  PlayerPvp::isDead = false;
  fighter->Health = 1;
  store.SetInt("Add", 5);
  EndMatch(0, 50);
  EXPECT_EQ(store.GetInt("Add", -1), 6);
  EXPECT_EQ(adsDouble->ShownCount("video"), 1);
  adsDouble->SetReady("video", false);
  PlayerPvp::isDead = false;
  fighter->Health = 1;
  EndMatch(0, 50);
  EXPECT_EQ(store.GetInt("Add", -1), 0);  // reset with no advert ready
  EXPECT_EQ(adsDouble->ShownCount("video"), 1);
}

TEST_F(ResultTest, DeathRunsOncePerMatch) {
  EndMatch(0, 50);
  const int trophies = store.GetInt("Trophy", 0);
  const std::string drawn = trophyText->text;
  fighter->TakeDamage(3);  // hits after the death lower health but settle nothing
  Frames(2);
  EXPECT_EQ(fighter->Health, -3);
  EXPECT_EQ(gamesDouble->scores.size(), 1u);
  EXPECT_EQ(store.GetInt("Add", 0), 1);
  EXPECT_EQ(store.GetInt("Trophy", 0), trophies);
  EXPECT_EQ(trophyText->text, drawn);
}

struct LeagueCase {
  int before;  // trophies before a loss of 25..29 (or a win of 27..32 when `win`)
  bool win;
  int leagueBefore;
  int leagueAfter;
};

class LeagueTest : public ResultTest, public ::testing::WithParamInterface<LeagueCase> {};

// The last passing test decides; with the arena's thresholds the stored league is the
// highest reached, and it falls with the count.
TEST_P(LeagueTest, LeagueFollowsTheThresholds) {
  const LeagueCase& c = GetParam();
  store.SetInt("Trophy", c.before);
  store.SetInt("League", c.leagueBefore);
  if (c.win) EndMatch(5000, 50);
  else EndMatch(0, 50);
  const int t = store.GetInt("Trophy", 0);
  EXPECT_EQ(store.GetInt("League", -1), c.leagueAfter) << t;
  EXPECT_EQ(leagues::ForTrophies(t), c.leagueAfter) << t;
}

INSTANTIATE_TEST_SUITE_P(Thresholds, LeagueTest,
                         ::testing::Values(LeagueCase{140, true, 0, 1}, LeagueCase{180, false, 1, 1},
                                           LeagueCase{170, false, 1, 0}, LeagueCase{280, true, 1, 2},
                                           LeagueCase{460, true, 2, 3}, LeagueCase{590, true, 3, 4},
                                           LeagueCase{790, true, 4, 5}, LeagueCase{820, false, 5, 4},
                                           LeagueCase{130, true, 4, 1}));

TEST_F(ResultTest, BelowTheFirstThresholdTheLeagueIsLeftAsItWas) {
  fighter->_trophyToB = 100;  // a scene whose lowest league starts at 100
  store.SetInt("Trophy", 40);
  store.SetInt("League", 3);
  EndMatch(0, 50);
  EXPECT_EQ(store.GetInt("League", -1), 3);
}

TEST_F(ResultTest, ChampionAchievementOnceAtLeagueFive) {
  store.SetInt("Trophy", 470);  // league 3, "Champion League": not the champion achievement
  EndMatch(5000, 50);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_champion"), 0);
  store.SetInt("Trophy", 790);
  PlayerPvp::isDead = false;
  fighter->Health = 1;
  EndMatch(5000, 50);
  EXPECT_EQ(store.GetInt("League", 0), 5);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_champion"), 1);
  EXPECT_EQ(store.GetInt("firstCh", 0), 1);
  // Down and up again: no second report; nor a second first-win report.
  for (bool win : {false, true}) {
    store.SetInt("Trophy", win ? 790 : 820);
    PlayerPvp::isDead = false;
    fighter->Health = 1;
    EndMatch(win ? 5000 : 0, 50);
  }
  EXPECT_EQ(store.GetInt("League", 0), 5);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_champion"), 1);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_pvp_win"), 1);
}

TEST_F(ResultTest, TrophyGainSaturatesAtTheLargestCount) {
  store.SetInt("Trophy", 2147483640);
  EndMatch(5000, 50);
  EXPECT_EQ(store.GetInt("Trophy", 0), 2147483647);
  EXPECT_EQ(store.GetInt("League", 0), 5);
}

}  // namespace
}  // namespace game::test

// The game's use of the outside services: the interstitial and rewarded adverts and the
// achievement reports, against the services' test doubles.

#include "GameFixtures.h"
#include "platform/ui/Widgets.h"
#include "shell/AchivmentHelper.h"
#include "shell/AddReward.h"
#include "shell/MainMenu.h"
#include "shell/ShowAddSimple.h"

namespace game::test {
namespace {

// Each test gets two scenes. "WithAdverts" holds a 300-coin label, the offer object, an AddReward
// wired to both and the interstitial component; "Plain" has none of them. The services config with
// its game id is set in SetUp, before a test enters a scene, because the interstitial test expects
// that id to have reached the double once the scene has started.
class AdvertTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sf::ServicesConfig config;
    config.adsGameId = "4820731";
    sf::services::SetConfig(config);
    AddScene("WithAdverts", [](sf::World& w) {
      sf::GameObject& canvas = w.CreateObject("Canvas");
      sf::GameObject& coins = w.CreateObject("CoinText", &canvas);
      coins.AddComponent<sf::Label>().text = "300";
      sf::GameObject& offer = w.CreateObject("Free", &canvas);
      auto& reward = w.CreateObject("Reward").AddComponent<AddReward>();
      reward.Coins = coins.GetComponent<sf::Label>();
      reward.Free = &offer;
      w.CreateObject("Interstitial").AddComponent<ShowAddSimple>();
    });
    AddScene("Plain", [](sf::World& w) { w.CreateObject("Nothing"); });
  }
  AddReward& Reward() { return *world.FindComponent<AddReward>(); }
  // Inactive objects are searched too: a finished advert switches the offer off, and OfferShown
  // must still find it to report false.
  std::string CoinText() { return world.FindIncludingInactive("CoinText")->GetComponent<sf::Label>()->text; }
  bool OfferShown() { return world.FindIncludingInactive("Free")->ActiveSelf(); }
};

struct InterstitialCase {
  const char* what;
  bool supported;
  const char* scene;  // "Plain" has no advert component, so nobody prepares the service
  bool ready;
  int shown;
};

class InterstitialTest : public AdvertTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialTest, IsShownOnlyWhenOneIsReady) {
  const InterstitialCase& c = GetParam();
  adsDouble->supported = c.supported;
  Enter(c.scene);
  // Readiness is withdrawn only after the scene has started, so this row covers a service that was
  // prepared but has no advert: initialized stays true while the shown count is 0.
  if (!c.ready) adsDouble->SetReady("video", false);
  ShowAddSimple::ShowAdd();  // static: the callers are the play scenes' game ends
  Frames(2);
  EXPECT_EQ(adsDouble->ShownCount("video"), c.shown);
  EXPECT_EQ(adsDouble->ShownCount("rewardedVideo"), 0);
  // Preparation needs both the component in the scene and platform support. "not ready" therefore
  // still expects it, while "never prepared" does not, although its service is supported and
  // ready.
  const bool prepared = std::string(c.scene) == "WithAdverts" && c.supported;
  EXPECT_EQ(adsDouble->initialized, prepared);
  if (prepared) {
    EXPECT_EQ(adsDouble->gameId, "4820731");
    EXPECT_FALSE(adsDouble->testMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialTest,
                         ::testing::Values(InterstitialCase{"ready", true, "WithAdverts", true, 1},
                                           InterstitialCase{"not ready", true, "WithAdverts", false, 0},
                                           InterstitialCase{"no advert support", false, "WithAdverts", true, 0},
                                           InterstitialCase{"never prepared", true, "Plain", true, 0}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "no advert support" becomes "no_advert_support".
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// The three results run in one scene and share one balance, so their order matters: Finished must
// come last, as it raises 300 to 800 and hides the offer, while each pass expects to begin at 300.
TEST_F(AdvertTest, RewardedAdvertPaysFiveHundredOnlyWhenFinished) {
  store.SetInt("Coins", 300);
  Enter("WithAdverts");
  struct Case {
    sf::ShowResult result;
    int coins;
    bool offerShown;
  };
  // Failed and skipped pay nothing; the offer stays until a finished one.
  for (const Case& c : {Case{sf::ShowResult::Failed, 300, true}, Case{sf::ShowResult::Skipped, 300, true},
                        Case{sf::ShowResult::Finished, 800, false}}) {
    SCOPED_TRACE(sf::ShowResultName(c.result));
    adsDouble->nextResult = c.result;
    Reward().ShowAdd();
    EXPECT_EQ(store.GetInt("Coins"), 300) << "the result comes on a later frame";
    Frames(1);
    EXPECT_EQ(store.GetInt("Coins"), c.coins);
    EXPECT_EQ(CoinText(), std::to_string(c.coins));
    EXPECT_EQ(OfferShown(), c.offerShown);
  }
  EXPECT_FALSE(store.HasUnsavedChanges()) << "a paid reward is saved";
  // Failed and skipped showings count as well, hence 3 for one paid reward.
  EXPECT_EQ(adsDouble->ShownCount("rewardedVideo"), 3);
}

// No frame is run between ShowAdd and the scene change, so the result arrives when the AddReward
// that asked for it is gone. The count of 1 shows that the advert did run, and the unchanged 300
// that its reward was not paid.
TEST_F(AdvertTest, RewardedAdvertFinishingAfterItsSceneIsGonePaysNothing) {
  store.SetInt("Coins", 300);
  Enter("WithAdverts");
  Reward().ShowAdd();
  ASSERT_TRUE(world.LoadSceneNow("Plain"));
  Frames(2);
  EXPECT_EQ(adsDouble->ShownCount("rewardedVideo"), 1);
  EXPECT_EQ(store.GetInt("Coins"), 300);
}

TEST_F(AdvertTest, RewardedAdvertWithNoneReadyShowsNothing) {
  Enter("WithAdverts");
  adsDouble->SetReady("rewardedVideo", false);
  Reward().ShowAdd();
  Frames(2);
  EXPECT_EQ(adsDouble->ShownCount("rewardedVideo"), 0);
  EXPECT_TRUE(OfferShown());
}

using AchievementTest = GameTest;

TEST_F(AchievementTest, ReportLogsOnlyOnSuccessAndOnALaterFrame) {
  const std::string id = "CgkIs7nF4KgZEAIQAQ";
  for (const bool succeeds : {false, true}) {
    SCOPED_TRACE(succeeds ? "report succeeds" : "report fails");
    // The check before the frame looks for the message without an id, so a line left from an
    // earlier pass would fail it.
    sf::log::ClearHistory();
    gamesDouble->reportsSucceed = succeeds;
    AchivmentHelper::GetAchivment(id);
    EXPECT_FALSE(Logged("You get achivment")) << "nothing before the service answers";
    Frames(1);
    EXPECT_EQ(Logged("You get achivment " + id), succeeds);
  }
  // The failed report is counted too, so one pass of each kind gives 2.
  ASSERT_EQ(gamesDouble->ReportCount(id), 2);
  EXPECT_EQ(gamesDouble->reports.back().percent, 100.0);
}

TEST_F(AchievementTest, HelperSignsInOnStartAndOpensTheScreens) {
  AddScene("Menu", [](sf::World& w) { w.CreateObject("Games").AddComponent<AchivmentHelper>(); });
  Enter("Menu");
  EXPECT_EQ(gamesDouble->authentications, 1);
  // This reference belongs to the first load of the scene and must not be used after the second
  // Enter below.
  auto& helper = *world.FindComponent<AchivmentHelper>();
  helper.AchivmentHelperButton();
  helper.LeaderBoardButton();
  helper.LeaderBoardButton();
  EXPECT_EQ(gamesDouble->achievementsShown, 1);
  EXPECT_EQ(gamesDouble->leaderboardShown, 2);
  Enter("Menu");
  EXPECT_EQ(gamesDouble->authentications, 2) << "each start of its scene signs in again";
}

TEST_F(AchievementTest, ExitSignsOutOfTheGamesServiceAndEndsTheRun) {
  AddScene("Menu", [](sf::World& w) {
    w.CreateObject("Games").AddComponent<AchivmentHelper>();
    w.CreateObject("MainMenu").AddComponent<MainMenu>();
  });
  Enter("Menu");
  // These two checks fix the state before Exit, so the sign-out seen afterwards can only come from
  // that call. No frame is run after it: signing out and asking to quit both take effect at once.
  ASSERT_TRUE(gamesDouble->signedIn);
  ASSERT_EQ(gamesDouble->signOuts, 0);
  world.FindComponent<MainMenu>()->Exit();
  EXPECT_EQ(gamesDouble->signOuts, 1);
  EXPECT_FALSE(gamesDouble->signedIn);
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace game::test

/*
 * Runs the scenario commands that steer the service doubles and check what the game asked of them.
 * Commands arrive as lists of words: Handles says whether a line belongs here, Check judges its
 * form without running it, and Run carries it out. An empty message means success in both Check
 * and Run. The doubles sit in the locator, so the tests call services::Games and services::Ads as
 * the game would and then question the doubles through commands.
 */
#include "platform/services/ServicesScenario.h"
#include "services/ServicesFixtures.h"

namespace sf::test {
namespace {

namespace sc = services::scenario;

class ServicesScenario : public ServicesTest {
 protected:
  void SetUp() override {
    // The base part has to run first: it resets the locator, which would drop the doubles, and
    // loads the config they are built from.
    ServicesTest::SetUp();
    sc::InstallDoubles(config);
  }
  // Returns the message alone, so callers compare with an empty string for success; a test that
  // needs the kind of outcome calls sc::Run directly.
  std::string Run(std::vector<std::string> words) {
    EXPECT_TRUE(sc::Handles(words)) << words[0];
    return sc::Run(words).message;
  }
};

TEST_F(ServicesScenario, CommandsSetTheDoublesAnswers) {
  EXPECT_EQ(Run({"games", "signin", "fail"}), "");
  EXPECT_EQ(Run({"games", "reports", "fail"}), "");
  EXPECT_FALSE(sc::GamesDouble()->signInSucceeds);
  EXPECT_FALSE(sc::GamesDouble()->reportsSucceed);
  EXPECT_EQ(Run({"ads", "supported", "false"}), "");
  EXPECT_FALSE(services::Ads().IsSupported());
  EXPECT_EQ(Run({"ads", "supported", "true"}), "");
  // Initialized first, so that the "not ready" answer below comes from the command and not from
  // ads that were never started.
  services::Ads().Initialize(services::AdvertGameId(), true);
  EXPECT_EQ(Run({"ads", "ready", "video", "false"}), "");
  EXPECT_FALSE(services::Ads().IsReady("video"));
  EXPECT_EQ(Run({"ads", "next", "skipped"}), "");
  EXPECT_EQ(sc::AdsDouble()->nextResult, ShowResult::Skipped);
  EXPECT_EQ(services::AdvertGameId(), config.adsGameId);
}

TEST_F(ServicesScenario, ExpectationsCountWhatTheGameAskedFor) {
  GamesService& games = services::Games();
  // Reported twice so that the cases can tell "at least once" from an exact count. The null
  // callback shows that a caller may ignore the answer.
  games.ReportProgress(config.achievements[3].id, 100.0, nullptr);
  games.ReportProgress(config.achievements[3].id, 100.0, nullptr);
  games.ReportScore(4, config.leaderboard.id, nullptr);
  games.ReportScore(11, config.leaderboard.id, nullptr);
  AdsService& ads = services::Ads();
  ads.Initialize(config.adsGameId, true);
  ads.Show(ads.GetPlacementContent("rewardedVideo"), nullptr);
  OpenUrl("https://example.org/thanks");

  struct Case {
    std::vector<std::string> words;
    bool passes;
  };
  // Without a number an expectation needs at least one match; with one, the count must be exact.
  // Two reports of "achiv4" therefore pass with no number or "2" and fail with "1". Zero is a
  // valid count, so "video 0" passes for an ad never shown. Unknown names and malformed words fail
  // too.
  const Case cases[] = {
      {{"expect", "reported", "achiv4"}, true},
      {{"expect", "reported", "achiv4", "2"}, true},
      {{"expect", "reported", "thank_you", "2"}, true},
      {{"expect", "reported", config.achievements[3].id, "2"}, true},
      {{"expect", "reported", "achiv4", "1"}, false},
      {{"expect", "reported", "achiv1"}, false},
      {{"expect", "not", "reported", "achiv1"}, true},
      {{"expect", "not", "reported", "achiv4"}, false},
      {{"expect", "reported", "achiv9"}, false},
      {{"expect", "reported", "achiv4", "two"}, false},
      {{"expect", "score", "11"}, true},
      {{"expect", "score", "4"}, false},
      {{"expect", "shown", "rewardedVideo"}, true},
      {{"expect", "shown", "rewardedVideo", "1"}, true},
      {{"expect", "shown", "video"}, false},
      {{"expect", "shown", "video", "0"}, true},
      {{"expect", "url", "https://example.org/thanks", "1"}, true},
      {{"expect", "url", "https://example.org/other"}, false},
      {{"games", "signin", "maybe"}, false},
      {{"ads", "next", "later"}, false},
      {{"ads", "ready", "video"}, false},
      {{"expect", "score"}, false},
  };
  for (const Case& c : cases) {
    const std::string error = Run(c.words);
    // Joins the words again so that a failure shows which command it was.
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(error.empty(), c.passes) << line << "-> " << error;
  }
  EXPECT_FALSE(sc::Handles({"expect", "text", "Hud/Score", "==", "1"})) << "UI expectations are not ours";
}

TEST_F(ServicesScenario, LinesAreCheckedBeforeTheRunAndMissingDoublesAbort) {
  EXPECT_EQ(sc::Check({"expect", "reported", "achiv7", "3"}), "");
  // The config ends at "achiv7", so an unknown name is refused here, before a run, and the message
  // repeats it.
  EXPECT_NE(sc::Check({"expect", "reported", "achiv8"}).find("achiv8"), std::string::npos);
  EXPECT_EQ(sc::Check({"ads", "ready", "video", "yes"}), "ads: a word is not one of its choices");
  EXPECT_EQ(sc::Check({"expect", "shown", "video", "-1"}), "expect shown: a word is not one of its choices");
  EXPECT_EQ(sc::Check({"ads", "ready", "video"}), "ads: wrong number of words");
  EXPECT_EQ(sc::Check({"expect", "shown", "video", "1", "2"}), "expect shown: wrong number of words");
  EXPECT_FALSE(sc::Handles({"expect", "not", "shown"}));

  // With the doubles gone from the locator, commands must end as Aborted, which is kept apart from
  // an expectation that was not met.
  services::Reset();
  const sc::Outcome games = sc::Run({"games", "signin", "ok"});
  EXPECT_EQ(games.kind, sc::Outcome::Kind::Aborted);
  EXPECT_NE(games.message.find("no test games service"), std::string::npos);
  EXPECT_EQ(sc::Run({"expect", "shown", "video"}).kind, sc::Outcome::Kind::Aborted);
  EXPECT_EQ(sc::Run({"expect", "url", "https://example.org/"}).kind, sc::Outcome::Kind::Aborted);
}

}  // namespace
}  // namespace sf::test

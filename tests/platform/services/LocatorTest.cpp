/*
 * Checks how callbacks are queued and how the service locator chooses what it hands out. A
 * callback posted to the queue waits for a delivery, and services::Pump delivers the answers of
 * the services in the same way. With nothing provided, or after a reset, the locator returns null
 * services that refuse requests but still answer them. The last test ties this to the frame loop,
 * where an answer arrives one frame after the request.
 */
#include <vector>

#include "platform/services/CallbackQueue.h"
#include "platform/services/TestServices.h"
#include "services/ServicesFixtures.h"

namespace sf::test {
namespace {

TEST(CallbackQueue, CallbacksPostedWhileDeliveringWaitForTheNextDelivery) {
  services::CallbackQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    queue.Post([&] { ran.push_back(3); });
  });
  queue.Post([&] { ran.push_back(2); });
  // An empty callback is accepted and dropped: the first delivery runs 1 and 2, and the one
  // callback then pending is the nested one.
  queue.Post(nullptr);
  EXPECT_TRUE(ran.empty());
  queue.Deliver();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.Pending(), 1u);
  queue.Deliver();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

using Locator = ServicesTest;

TEST_F(Locator, NullServicesFailEveryCallOnTheNextPump) {
  int answers = 0;
  bool anyTrue = false;
  auto note = [&](bool ok) {
    ++answers;
    anyTrue = anyTrue || ok;
  };
  GamesService& games = services::Games();
  games.Activate();
  games.Authenticate(note);
  games.ReportProgress(config.achievements[0].id, 100.0, note);
  games.ReportScore(3, config.leaderboard.id, note);
  games.ShowAchievementsUI();
  games.SignOut();

  AdsService& ads = services::Ads();
  EXPECT_FALSE(ads.IsSupported());
  ads.Initialize(config.adsGameId, true);
  EXPECT_FALSE(ads.IsReady(kRewardedPlacement));
  EXPECT_EQ(ads.GetPlacementContent(kRewardedPlacement), nullptr);
  // Starts at the opposite of the expected result, so Failed can come from nothing but the
  // callback.
  ShowResult adResult = ShowResult::Finished;
  ads.Show(nullptr, [&](ShowResult r) {
    ++answers;
    adResult = r;
  });
  EXPECT_FALSE(OpenUrl("https://example.org/"));

  EXPECT_EQ(answers, 0);
  services::Pump();
  // Four answers are due: sign-in, progress, score and the ad. The other calls take no callback.
  EXPECT_EQ(answers, 4);
  EXPECT_FALSE(anyTrue);
  EXPECT_EQ(adResult, ShowResult::Failed);
  EXPECT_EQ(world.Objects().size(), 0u);
}

TEST_F(Locator, ProvideRegistersAndResetFallsBackToNull) {
  auto games = std::make_unique<TestGamesService>();
  // The pointer is kept for comparison because ownership moves to the locator on the next line.
  TestGamesService* raw = games.get();
  services::Provide(std::move(games));
  EXPECT_EQ(&services::Games(), raw);
  services::Provide(std::unique_ptr<GamesService>());
  EXPECT_NE(dynamic_cast<NullGamesService*>(&services::Games()), nullptr);

  services::Provide(std::make_unique<TestAdsService>());
  services::Provide(std::make_unique<TestUrlOpener>());
  services::Reset();
  EXPECT_NE(dynamic_cast<NullAdsService*>(&services::Ads()), nullptr);
  EXPECT_NE(dynamic_cast<NullUrlOpener*>(&services::Urls()), nullptr);
}

// Asks the games service for something in its Update and notes the frame of the answer.
class Asker : public Component {
  SF_COMPONENT(Asker)
  static void Describe(TypeBuilder<Asker>&) {}
  void Update() override {
    // Zero means "not asked yet", which works because the first frame counts as 1. The guard
    // limits the component to one request, so later frames don't overwrite the numbers.
    if (askedIn != 0) return;
    askedIn = GetWorld().Time().frameCount;
    World* world = &GetWorld();
    // The callback holds `this` until the next frame, so the component has to outlive its request.
    services::Games().ReportProgress("x", 100.0, [this, world](bool) { answeredIn = world->Time().frameCount; });
    // Read straight after the call, where a nonzero answer frame could only mean that the callback
    // ran inside it.
    answeredInsideCall = answeredIn != 0;
  }
  std::uint64_t askedIn = 0;
  std::uint64_t answeredIn = 0;
  bool answeredInsideCall = false;
};

TEST_F(Locator, TheFramePumpAnswersAtTheStartOfTheNextFrame) {
  services::Provide(std::make_unique<TestGamesService>());
  Asker& asker = world.CreateObject("asker").AddComponent<Asker>();
  Frames(1);
  ASSERT_EQ(asker.askedIn, 1u);
  EXPECT_FALSE(asker.answeredInsideCall);
  EXPECT_EQ(asker.answeredIn, 0u);
  Frames(1);
  // Asked in frame 1 and answered in frame 2.
  EXPECT_EQ(asker.answeredIn, 2u);
}

}  // namespace
}  // namespace sf::test

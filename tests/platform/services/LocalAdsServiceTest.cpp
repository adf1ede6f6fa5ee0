/*
 * Plays adverts through LocalAdsService frame by frame: Initialize, a loading delay, Show, an
 * overlay with a countdown and buttons, then an answer delivered by a later frame. The fixture
 * keeps the service pointer and the last result, so a test waits until ready, shows an advert,
 * presses a part and steps a frame before it reads the result. Between press and answer the
 * overlay is already gone but no new advert is ready. The final test drives AdOverlay without the
 * service, with a callback queue of its own, to check each way an advert can end.
 */
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/LocalAdsService.h"
#include "platform/services/Overlay.h"
#include "platform/ui/Widgets.h"
#include "services/ServicesFixtures.h"

namespace sf::test {
namespace {

class LocalAds : public ServicesTest {
 protected:
  // The base SetUp runs first because the service is built from the fixture's world and config.
  // The registry owns the service; ads only points at it.
  void SetUp() override {
    ServicesTest::SetUp();
    auto service = std::make_unique<LocalAdsService>(world, config);
    ads = service.get();
    services::Provide(std::move(service));
    // Adverts count real time: they must run while the game is paused under them.
    world.Time().timeScale = 0.0f;
  }

  // Shows an advert for `placement`; the result lands in `result` from the frame loop.
  void ShowAdvert(const std::string& placement) {
    // Clears the previous answer, so an old result cannot pass for the new one.
    result.reset();
    ads->Show(ads->GetPlacementContent(placement), [this](ShowResult r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "answered inside Show";
  }

  // Two seconds is comfortably past the 1.5 s loading delay. The ASSERT leaves only this helper,
  // not the calling test, so after a failure the test goes on.
  void WaitUntilReady() {
    ads->Initialize(config.adsGameId, true);
    Frames(100, 0.02f);  // 2 s
    ASSERT_TRUE(ads->IsReady(kRewardedPlacement));
  }

  // Returns null when no advert is on screen as well as when the card has no such part.
  GameObject* Part(const char* name) {
    GameObject* overlay = ads->Overlay();
    return overlay ? overlay->FindChild(std::string("Card/") + name) : nullptr;
  }
  // False also when there is no overlay at all, so a test that expects a hidden button should
  // check the overlay separately.
  bool PartShown(const char* name) {
    GameObject* o = Part(name);
    return o && o->ActiveSelf();
  }
  // Calls the button directly and does not look at whether it is shown, which lets the tests press
  // a hidden button and check that nothing happens.
  void Press(const char* name) {
    GameObject* o = Part(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<Button>()->Press();
  }

  LocalAdsService* ads = nullptr;
  std::optional<ShowResult> result;
};

TEST_F(LocalAds, PlacementsBecomeReadyAWhileAfterInitialize) {
  EXPECT_TRUE(ads->IsSupported());
  EXPECT_FALSE(ads->IsReady(kRewardedPlacement));
  EXPECT_EQ(ads->GetPlacementContent(kRewardedPlacement), nullptr);
  Frames(200, 0.02f);
  EXPECT_FALSE(ads->IsReady(kRewardedPlacement)) << "ready without Initialize";

  ads->Initialize(config.adsGameId, true);
  Frames(70, 0.02f);  // 1.4 s of the 1.5 s
  EXPECT_FALSE(ads->IsReady(kRewardedPlacement));
  // Initialize changes the answer for a known placement from null to content that is not yet
  // showable, so callers must check both.
  auto early = ads->GetPlacementContent(kInterstitialPlacement);
  ASSERT_NE(early, nullptr);
  EXPECT_FALSE(early->showable);
  // Ten more frames bring the total to 1.6 s, just past the delay.
  Frames(10, 0.02f);
  EXPECT_TRUE(ads->IsReady(kRewardedPlacement));
  EXPECT_TRUE(ads->IsReady(kInterstitialPlacement));
  EXPECT_FALSE(ads->IsReady("banner"));
  EXPECT_EQ(ads->GetPlacementContent("banner"), nullptr);

  // Content taken while not ready stays unshowable.
  result.reset();
  // Readiness is fixed when the content is taken: the placement is ready by now, yet this content
  // still fails, with no overlay and with the answer on the next frame.
  ads->Show(early, [this](ShowResult r) { result = r; });
  EXPECT_EQ(ads->Overlay(), nullptr);
  Frames(1);
  EXPECT_EQ(result, ShowResult::Failed);
}

TEST_F(LocalAds, SkippingARewardedAdvertReportsSkippedOnTheNextFrame) {
  WaitUntilReady();
  ShowAdvert(kRewardedPlacement);
  GameObject* overlay = ads->Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->Name(), LocalAdsService::kOverlayName);
  EXPECT_TRUE(overlay->SurvivesLoads());
  EXPECT_TRUE(overlay->GetComponent<Panel>()->modal);
  EXPECT_FALSE(ads->IsReady(kRewardedPlacement));
  EXPECT_FALSE(ads->IsReady(kInterstitialPlacement)) << "one advert at a time";

  Frames(30);  // half a second
  EXPECT_TRUE(PartShown("SkipButton"));
  EXPECT_FALSE(PartShown("CloseButton"));
  // The countdown rounds up: with 0.5 s of five gone, 4.5 s are left and the label says 5.
  EXPECT_EQ(Part("Countdown")->GetComponent<Label>()->text, "Reward in 5 s");
  EXPECT_EQ(Part("SkipButton")->GetComponent<Button>()->key, "Escape");
  Press("SkipButton");
  EXPECT_FALSE(result.has_value()) << "answered inside the press";
  EXPECT_EQ(ads->Overlay(), nullptr);
  // The overlay has gone but the answer is still waiting. Being ready here would let a second
  // advert start before the game heard about the first.
  EXPECT_FALSE(ads->IsReady(kInterstitialPlacement)) << "ready again before the answer was delivered";
  Frames(1);
  EXPECT_EQ(result, ShowResult::Skipped);
  EXPECT_EQ(world.Find(LocalAdsService::kOverlayName), nullptr);

  EXPECT_FALSE(ads->IsReady(kRewardedPlacement)) << "a while passes before the next advert";
  // 1.6 s again, enough for the loading delay to run once more after an advert.
  Frames(80, 0.02f);
  EXPECT_TRUE(ads->IsReady(kRewardedPlacement));
}

TEST_F(LocalAds, WatchingToTheEndAndClosingReportsFinished) {
  WaitUntilReady();
  ShowAdvert(kRewardedPlacement);
  Frames(240, 0.02f);  // 4.8 s
  // Press reaches the button although it is hidden, so the overlay itself has to refuse an early
  // close. At 4.8 s, 0.2 s remain, which the label rounds up to 1.
  Press("CloseButton");  // not yet offered: ignored
  ASSERT_NE(ads->Overlay(), nullptr);
  EXPECT_EQ(Part("Countdown")->GetComponent<Label>()->text, "Reward in 1 s");
  // Reaches 5.1 s, past the end of the countdown. The skip button then gives way to the close
  // button, so an earned reward can no longer be skipped by mistake.
  Frames(15, 0.02f);
  EXPECT_TRUE(PartShown("CloseButton"));
  EXPECT_FALSE(PartShown("SkipButton"));
  EXPECT_EQ(Part("Countdown")->GetComponent<Label>()->text, "Reward earned!");
  Press("CloseButton");
  Frames(1);
  EXPECT_EQ(result, ShowResult::Finished);
}

TEST_F(LocalAds, AnInterstitialCanBeSkippedOnlyAfterTwoSeconds) {
  WaitUntilReady();
  ShowAdvert(kInterstitialPlacement);
  Frames(60);  // 1 s
  EXPECT_FALSE(PartShown("SkipButton"));
  // The hidden button is pressed at 1 s and must neither end the advert nor queue an answer.
  Press("SkipButton");
  Frames(1);
  EXPECT_FALSE(result.has_value());
  ASSERT_NE(ads->Overlay(), nullptr);
  // With the 61 frames already run this makes 131, about 2.2 s at 60 frames a second, so the
  // two-second limit has passed.
  Frames(70);
  EXPECT_TRUE(PartShown("SkipButton"));
  Press("SkipButton");
  Frames(1);
  EXPECT_EQ(result, ShowResult::Skipped);
}

TEST_F(LocalAds, AnAdvertDestroyedWithTheWorldStillAnswersOnce) {
  WaitUntilReady();
  int answers = 0;
  ads->Show(ads->GetPlacementContent(kInterstitialPlacement), [&](ShowResult r) {
    ++answers;
    result = r;
  });
  Frames(1);
  // Frees the overlay while its advert is still running. The answer must not run during the
  // clearing, when the callback could touch a world that is half gone.
  world.Clear();
  EXPECT_EQ(answers, 0);
  // Two frames rather than one, so that a second answer would be seen as well.
  Frames(2);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(result, ShowResult::Failed);
  EXPECT_EQ(ads->Overlay(), nullptr);
}

// The overlay on its own: whichever way it ends, its answer waits in the queue it was
// given, so that nothing runs inside a press or inside the world's freeing.
TEST_F(LocalAds, AnAdvertPostsItsAnswerAndNeverRunsItInsideTheCall) {
  // The ending receives both the world and the advert, because two of the four remove the object
  // through the world instead of asking the advert to stop.
  struct Ending {
    const char* name;
    float watched;  // seconds on screen before it ends
    std::function<void(EngineWorld&, AdOverlay&)> end;
    ShowResult expected;
  };
  // The countdown is 2 s, so 2.5 s lets Close report Finished, while 0.5 s leaves the others
  // unfinished. Skip works that early because skipAfter is 0.
  const std::vector<Ending> endings = {
      {"skipped", 0.5f, [](EngineWorld&, AdOverlay& ad) { ad.Skip(); }, ShowResult::Skipped},
      {"closed", 2.5f, [](EngineWorld&, AdOverlay& ad) { ad.Close(); }, ShowResult::Finished},
      {"cleared away", 0.5f, [](EngineWorld& w, AdOverlay&) { w.Clear(); }, ShowResult::Failed},
      {"destroyed", 0.5f, [](EngineWorld& w, AdOverlay& ad) { w.Destroy(ad.Object()); w.Frame(0.02f); },
       ShowResult::Failed},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    auto queue = std::make_shared<services::CallbackQueue>();
    std::vector<ShowResult> answers;
    // Some endings free this component, so the reference must not be used once end has run; the
    // checks after it read only the queue and the answers.
    AdOverlay& ad = world.CreateObject("Advert").AddComponent<AdOverlay>();
    ad.countdown = 2.0f;
    ad.skipAfter = 0.0f;
    ad.SetOnFinished(queue, [&](ShowResult r) { answers.push_back(r); });
    // Adding 0.5 rounds to the nearest frame, 25 for 0.5 s and 125 for 2.5 s, where plain
    // truncation could lose one to float error.
    Frames(static_cast<int>(ending.watched / 0.02f + 0.5f), 0.02f);
    ending.end(world, ad);
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    Frames(2, 0.02f);
    EXPECT_TRUE(answers.empty()) << "the queue's owner delivers, not the frame";
    ASSERT_EQ(queue->Pending(), 1u) << "exactly one answer";
    queue->Deliver();
    EXPECT_EQ(answers, std::vector<ShowResult>{ending.expected});
    // A skipped or closed advert may still have its object in the world; freeing it now must not
    // post Failed on top of the answer already given.
    world.Clear();
    EXPECT_EQ(queue->Pending(), 0u) << "an advert that answered does not answer again";
  }

  // The queue's service went first: the advert left on screen posts nothing anywhere.
  std::weak_ptr<services::CallbackQueue> gone;
  {
    // The test's own reference ends with this scope, so the queue's owner is gone by the time the
    // world is cleared and the advert ends.
    auto queue = std::make_shared<services::CallbackQueue>();
    gone = queue;
    world.CreateObject("Advert").AddComponent<AdOverlay>().SetOnFinished(queue, [](ShowResult) {
      ADD_FAILURE() << "answered into a queue that is gone";
    });
  }
  world.Clear();
  // Nothing that outlives the advert may keep the queue alive.
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace sf::test

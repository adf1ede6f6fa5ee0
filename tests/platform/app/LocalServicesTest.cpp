// The local services of a window or headless run across an engine restart: the
// monkey starting a game that quit, and a replay of such a run, build a new world, and
// the services must draw in that one from the moment its first scene wakes (the old
// world is freed; under the address sanitizer a service still holding it fails here at
// once).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixtures.h"
#include "platform/app/LocalServices.h"
#include "platform/app/Monkey.h"
#include "platform/app/Replay.h"
#include "platform/core/EngineWorld.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalGamesService.h"
#include "platform/services/Overlay.h"
#include "platform/services/Services.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAchievement = "CgkIs7nF4KgZEAIQAQ";

ServicesConfig Config() {
  ServicesConfig config;
  config.achievements.push_back({"achiv1", "first_buy", kAchievement, "First Purchase", "Buy something."});
  config.leaderboard = {"leaderboard", "champions", "CgkIs7nF4KgZEAIQCA", "Champions", "Trophies."};
  config.adsGameId = "1234567";
  config.adsReadyDelay = 0.5f;
  config.placements.push_back({kRewardedPlacement, true, 1.0f, -1.0f});
  config.placements.push_back({kInterstitialPlacement, false, 1.0f, 0.5f});
  return config;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Gets the adverts going as it wakes, as an object of the first scene may.
class ServiceProbe : public Component {
  SF_COMPONENT(ServiceProbe)
  static void Describe(TypeBuilder<ServiceProbe>&) {}
  void Awake() override {
    services::Ads().Initialize("1234567", true);
    readyAtWake = services::Ads().IsReady(kRewardedPlacement);
  }
  bool readyAtWake = true;
};

class LocalServicesTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    ComponentRegistry::Instance().Add<ServiceProbe>();
    // As the app builds every world: with the services' pump, so callbacks arrive.
    engine_.reset();
    app::EngineConfig config;
    config.storePath = (dir_ / "progress.json").string();
    config.setUpWorld = [](World& world, std::string&) {
      services::Install(world);
      world.Scenes().Add("Lobby", {nullptr, [](World& w) { w.CreateObject("Probe").AddComponent<ServiceProbe>(); }});
      return true;
    };
    engine_ = std::make_unique<app::Engine>(config);
    std::string error;
    ASSERT_TRUE(engine_->Start(error)) << error;
    // In the app's order: the services first, then the first scene.
    app::ProvideLocalServices(*engine_, Config(), dir_, false);
    ASSERT_TRUE(engine_->LoadScene({}, error)) << error;
  }
  void TearDown() override {
    app::WithdrawLocalServices(*engine_);
    RunnerTest::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame();
  }
  LocalGamesService* Games() { return dynamic_cast<LocalGamesService*>(&services::Games()); }
  LocalAdsService* Ads() { return dynamic_cast<LocalAdsService*>(&services::Ads()); }

  /// What the menu does at its start: sign in, get the adverts going.
  void StartServices() {
    services::Games().Activate();
    std::optional<bool> signedIn;
    services::Games().Authenticate([&](bool ok) { signedIn = ok; });
    services::Ads().Initialize("1234567", true);
    Frames(1);
    ASSERT_EQ(signedIn, std::optional(true));
  }
};

struct RestartWay {
  const char* name;
  std::function<void(app::Engine&)> restart;
};

const RestartWay kRestartWays[] = {
    {"the monkey starts a game that quit",
     [](app::Engine& engine) {
       engine.GetWorld().RequestQuit();
       app::Monkey monkey(3);
       EXPECT_EQ(app::RunDriven(engine, 2, &monkey, nullptr), 2);
     }},
    {"a replay of a run that restarted",
     [](app::Engine& engine) {
       app::Recording recording;
       recording.frames.resize(3);
       recording.frames[1].restart = true;
       std::ostringstream out;
       EXPECT_EQ(app::PlayRecording(engine, recording, 0, out), 0) << out.str();
     }},
};

TEST_F(LocalServicesTest, AfterARestartTheServicesServeTheNewWorld) {
  for (const RestartWay& way : kRestartWays) {
    SCOPED_TRACE(way.name);
    StartServices();
    std::optional<bool> reported;
    services::Games().ReportProgress(kAchievement, 100.0, [&](bool ok) { reported = ok; });
    Frames(60);
    ASSERT_EQ(reported, std::optional(true));
    ASSERT_TRUE(Ads()->IsReady(kRewardedPlacement));

    const World* before = &engine_->GetWorld();
    way.restart(*engine_);
    EngineWorld& world = engine_->GetWorld();
    ASSERT_NE(&world, before) << "the engine did not start again";
    ASSERT_FALSE(world.QuitRequested());

    // Fresh services, as a new process has them: signed out, but the achievement kept
    // in the data folder still unlocked; the adverts started by the first scene's
    // probe as it woke, on the new world's clock.
    ASSERT_NE(Games(), nullptr);
    ASSERT_NE(Ads(), nullptr);
    EXPECT_FALSE(Games()->SignedIn());
    EXPECT_TRUE(Games()->IsUnlocked(kAchievement));
    EXPECT_TRUE(Ads()->Initialized());
    const auto* probe = world.FindComponent<ServiceProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->readyAtWake);
    EXPECT_FALSE(services::Ads().IsReady(kRewardedPlacement));

    // Readiness runs on the new world's clock.
    StartServices();
    EXPECT_FALSE(services::Ads().IsReady(kRewardedPlacement));
    Frames(40);
    EXPECT_TRUE(services::Ads().IsReady(kRewardedPlacement));

    // A rewarded advert is drawn in the new world and pays out from its frame loop.
    std::optional<ShowResult> shown;
    services::Ads().Show(services::Ads().GetPlacementContent(kRewardedPlacement), [&](ShowResult r) { shown = r; });
    GameObject* advert = world.Find(LocalAdsService::kOverlayName);
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(Ads()->Overlay(), advert);
    EXPECT_FALSE(services::Ads().IsReady(kRewardedPlacement)) << "nothing is ready while an advert is on screen";
    Frames(70);
    advert->GetComponent<AdOverlay>()->Close();
    Frames(2);
    EXPECT_EQ(shown, std::optional(ShowResult::Finished));
    EXPECT_EQ(world.Find(LocalAdsService::kOverlayName), nullptr);

    // An achievement reported now is answered and written to the data folder, and the
    // service's screen opens in the new world.
    const std::string leaderboardId = Config().leaderboard.id;
    std::optional<bool> scored;
    services::Games().ReportScore(42, leaderboardId, [&](bool ok) { scored = ok; });
    services::Games().ShowAchievementsUI();
    EXPECT_NE(world.Find(LocalGamesService::kAchievementsOverlay), nullptr);
    Frames(1);
    EXPECT_EQ(scored, std::optional(true));
    EXPECT_EQ(Games()->ScoreOf(leaderboardId).best, 42);
    EXPECT_NE(ReadFile(dir_ / LocalGamesService::kFileName).find(leaderboardId), std::string::npos);
    if (GameObject* screen = world.Find(LocalGamesService::kAchievementsOverlay))
      screen->GetComponent<ServiceOverlay>()->Close();
    Frames(1);
  }
}

}  // namespace
}  // namespace sf::test

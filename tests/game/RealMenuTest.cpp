// The shipped menu scene, built from its file with every engine system, driven the way
// a player drives it: the local games service's screens, the shop's random offer and
// the arcade panel's pictures after purchases.

#include <filesystem>

#include <unistd.h>

#include "GameFixtures.h"
#include "platform/input/Registration.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/LayerTable.h"
#include "platform/core/Random.h"
#include "platform/input/InputScenario.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/LocalGamesService.h"
#include "platform/services/ServicesConfig.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/Widgets.h"

namespace game::test {
namespace {

class RealMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::log::SetQuiet(true);
    sf::app::RegisterEngineComponents();
    game::RegisterAll();
    sf::FlagRegistry::Instance().ResetAll();
    assets = sf::content::FindAssets("");
    ASSERT_FALSE(assets.empty());
    std::string error;
    auto table = sf::content::LayerTable::Load(assets / "config" / "layers.json", error);
    ASSERT_TRUE(table) << error;
    layers = *table;
    ASSERT_TRUE(sf::LoadServicesConfig(sf::ServicesConfigPath(assets.string()), config, error)) << error;
    sf::services::Reset();
    sf::services::SetConfig(config);

    sf::app::EngineConfig engineConfig;  // no store path: progress in memory
    engineConfig.setUpWorld = [this](sf::World& world, std::string& why) {
      sf::physics::PhysicsSystem& physics = sf::physics::Install(world);
      for (const auto& [a, b] : layers.NonCollidingPairs()) physics.SetLayersCollide(a, b, false);
      sf::services::Install(world);
      sf::input::Install(world);
      sf::audio::Install(world, sf::audio::BackendChoice::Null, assets);
      sf::anim::Install(world, assets);
      // Another scene being broken must not stop the menu from loading: it is checked alone.
      std::string broken;
      sf::content::RegisterAssets(world, assets, layers, broken);
      (void)why;
      return true;
    };
    engine = std::make_unique<sf::app::Engine>(engineConfig);
    ASSERT_TRUE(engine->Start(error)) << error;
    gamesFile = std::filesystem::temp_directory_path() / ("sf-realmenu-games-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(gamesFile);
    sf::services::Provide(std::make_unique<sf::LocalGamesService>(World(), config, gamesFile));
  }
  void TearDown() override {
    if (engine) engine->Shutdown();
    sf::services::Reset();
    engine.reset();
    std::filesystem::remove(gamesFile);
    sf::FlagRegistry::Instance().ResetAll();
  }

  sf::EngineWorld& World() { return engine->GetWorld(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  void EnterMenu() {
    ASSERT_TRUE(World().LoadSceneNow("Menu"));
    Frames(1);
  }
  sf::GameObject& Object(const char* path) {
    sf::GameObject* o = World().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// Presses the button as a tap would: refused when it cannot take a press.
  void Tap(const char* path) {
    auto* button = Object(path).GetComponent<sf::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(sf::ui::CanTakePress(*button)) << path << " cannot be pressed now";
    World().GetSystem<sf::ui::UiSystem>()->QueuePress(*button);
    Frames(2);
  }
  std::string Sprite(const char* path) {
    auto* image = Object(path).GetComponent<sf::Image>();
    return image ? image->sprite.name : std::string();
  }

  std::filesystem::path assets;
  sf::content::LayerTable layers;
  sf::ServicesConfig config;
  std::unique_ptr<sf::app::Engine> engine;
  std::filesystem::path gamesFile;
};

TEST_F(RealMenuTest, ServiceButtonsOpenTheGamesServiceScreens) {
  EnterMenu();
  EXPECT_EQ(World().Find(sf::LocalGamesService::kAchievementsOverlay), nullptr);
  Tap("AchievementsButton");
  EXPECT_NE(World().Find(sf::LocalGamesService::kAchievementsOverlay), nullptr);
  // The screen lies over the menu: the menu's own buttons wait until it is closed.
  EXPECT_FALSE(sf::ui::CanTakePress(*Object("ArcadeButton").GetComponent<sf::Button>()));

  // Its close button gives the menu back.
  Tap("AchievementsOverlay/Card/CloseButton");
  EXPECT_EQ(World().Find(sf::LocalGamesService::kAchievementsOverlay), nullptr);
  Tap("LeaderboardButton");
  EXPECT_NE(World().Find(sf::LocalGamesService::kLeaderboardOverlay), nullptr);
  EXPECT_FALSE(sf::ui::CanTakePress(*Object("ArcadeButton").GetComponent<sf::Button>()));
}

TEST_F(RealMenuTest, ShopOfferShowsOnAboutHalfOfTheMenuStarts) {
  sf::random::Seed(20240611);
  constexpr int kStarts = 80;
  int shown = 0;
  for (int i = 0; i < kStarts; ++i) {
    EnterMenu();
    if (Object("ShopAdvertButton").ActiveSelf()) ++shown;
  }
  // Binomial(80, 1/2): 40 expected, a standard deviation of about 4.5.
  EXPECT_GT(shown, 22);
  EXPECT_LT(shown, 58);
}

TEST_F(RealMenuTest, ArcadePanelShowsWhatIsBoughtWhenTheMenuStarts) {
  struct Case {
    int dj, boost;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE("DJ " + std::to_string(c.dj) + ", Boost " + std::to_string(c.boost));
    engine->Store().SetInt("DJ", c.dj);
    engine->Store().SetInt("Boost", c.boost);
    EnterMenu();
    EXPECT_EQ(Sprite("DoubleJumpOption"), c.dj ? "menu_tile_on" : "menu_tile_off");
    EXPECT_EQ(Sprite("BoostOption"), c.boost ? "menu_tile_on" : "menu_tile_off");
    EXPECT_EQ(Object("DoubleJumpMark").ActiveSelf(), c.dj == 1);
    EXPECT_EQ(Object("BoostMark").ActiveSelf(), c.boost == 1);
    EXPECT_EQ(Sprite("DoubleJumpRowBuy"), c.dj ? "menu_shop_owned" : "menu_shop_buy");
    EXPECT_EQ(Sprite("BoostRowBuy"), c.boost ? "menu_shop_owned" : "menu_shop_buy");
    // The marks start switched off whatever is bought: a new run selects nothing.
    EXPECT_EQ(Sprite("DoubleJumpMark"), "menu_mark_off");
    EXPECT_EQ(Sprite("BoostMark"), "menu_mark_off");
  }
}

}  // namespace
}  // namespace game::test

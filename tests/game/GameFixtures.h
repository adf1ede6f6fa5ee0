#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/Registration.h"
#include "platform/ui/Registration.h"
#include "platform/app/App.h"
#include "platform/core/Flags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiScenario.h"

namespace game::test {

/// A template put together in code: `build` fills the root object it is given.
class CodeTemplate : public sf::Template {
 public:
  CodeTemplate(std::string name, std::function<void(sf::GameObject&)> build)
      : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& Name() const override { return name_; }
  sf::GameObject& Build(sf::World& world, sf::Vec3 position) const override {
    sf::GameObject& root = world.CreateObject(name_);
    root.GetTransform().SetPosition(position);
    if (build_) build_(root);
    return root;
  }

 private:
  std::string name_;
  std::function<void(sf::GameObject&)> build_;
};

/// A world with the services pump and the UI system, a progress store in memory, the
/// services' test doubles, and every game class and flag registered; flags go back to
/// their start values around each test.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::log::SetQuiet(true);
    sf::log::ClearHistory();
    sf::app::RegisterEngineComponents();
    game::RegisterAll();
    sf::FlagRegistry::Instance().ResetAll();
    sf::store::Set(&store);
    sf::services::Reset();
    auto games = std::make_unique<sf::TestGamesService>();
    auto ads = std::make_unique<sf::TestAdsService>();
    auto urls = std::make_unique<sf::TestUrlOpener>();
    gamesDouble = games.get();
    adsDouble = ads.get();
    urlsDouble = urls.get();
    sf::services::Provide(std::move(games));
    sf::services::Provide(std::move(ads));
    sf::services::Provide(std::move(urls));
    sf::services::Install(world);
    sf::ui::Install(world);
  }
  void TearDown() override {
    world.Clear();
    sf::services::Reset();
    sf::store::Set(nullptr);
    sf::FlagRegistry::Instance().ResetAll();
  }

  /// Runs `n` frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }
  /// Runs frames for about `seconds` of real time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  /// Adds a scene built by `build` under `name`.
  void AddScene(const std::string& name, std::function<void(sf::World&)> build) {
    world.Scenes().Add(name, {nullptr, std::move(build)});
  }
  /// Loads a scene between frames and runs one frame so that its starts have run.
  void Enter(const std::string& name) {
    ASSERT_TRUE(world.LoadSceneNow(name)) << name;
    Frames(1);
  }
  /// Whether some line logged so far contains `text`.
  static bool Logged(const std::string& text) {
    for (const std::string& line : sf::log::History())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  sf::World world;
  sf::ProgressStore store;
  sf::TestGamesService* gamesDouble = nullptr;
  sf::TestAdsService* adsDouble = nullptr;
  sf::TestUrlOpener* urlsDouble = nullptr;
};

}  // namespace game::test

#pragma once

#include <cctype>
#include <cstdio>
#include <functional>
#include <initializer_list>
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
#include "platform/core/EngineWorld.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiScenario.h"

namespace game::test {

/// A parameterised case's name for ctest, made from its inputs so that it stays the
/// same from build to build: the case's index, then `parts`, joined by '_', with every
/// character but letters and digits written as '_' ("-0.5" reads "m0_5").
inline std::string CaseName(std::size_t index, std::initializer_list<std::string> parts) {
  std::string name = std::to_string(index);
  for (const std::string& part : parts) {
    name += '_';
    for (const char ch : part) {
      if (ch == '-') name += 'm';
      else name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
  }
  return name;
}
/// A number as a name part: "8", "m0_5", "1_25".
inline std::string NamePart(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
/// A switch as a name part: `name` when on, "no" + `name` when off.
inline std::string NamePart(const char* name, bool on) { return on ? name : std::string("no") + name; }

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

  sf::EngineWorld world;
  sf::ProgressStore store;
  sf::TestGamesService* gamesDouble = nullptr;
  sf::TestAdsService* adsDouble = nullptr;
  sf::TestUrlOpener* urlsDouble = nullptr;
};

}  // namespace game::test

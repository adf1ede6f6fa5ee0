#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/Engine.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/app/demo/DemoComponents.h"
#include "platform/core/Flags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace sf::test {

/// Points at another object; lets scenarios reach it as "Pointer.target".
class Pointer : public Component {
  SF_COMPONENT(Pointer)
  static void Describe(TypeBuilder<Pointer>& t) { t.Field("target", &Pointer::target); }
  GameObject* target = nullptr;
};

/// A template assembled in code: a "Crumb" with a Lifetime of one second.
class CrumbTemplate : public Template {
 public:
  const std::string& Name() const override { return name_; }
  GameObject& Build(World& world, Vec3 position) const override {
    GameObject& o = world.CreateObject("Crumb");
    o.GetTransform().SetPosition(position);
    o.AddComponent<app::demo::Lifetime>().seconds = 1.0f;
    return o;
  }

 private:
  std::string name_ = "Crumb";
};

/// Scenes built in code, so that the runner is tested without scene files:
///   Start   "Box" (Mover 1 m/s right, Counter), "Holder" with an inactive child
///           "Inner", "Arrow" (Pointer at Inner), "Spawner" making a Crumb every 0.5 s
///           (at most 3);
///   Other   one object "Marker";
///   Broken  refuses to load ("Broken.json: field \"x\": bad").
inline bool SetUpCodeWorld(World& world, std::string&) {
  const Template& crumb = world.Templates().Add(std::make_unique<CrumbTemplate>());
  world.Scenes().Add("Start", {nullptr, [&crumb](World& w) {
                                 GameObject& box = w.CreateObject("Box");
                                 box.AddComponent<app::demo::Mover>().velocity = {1.0f, 0.0f};
                                 box.AddComponent<app::demo::Counter>().storeKey = "hits";
                                 GameObject& holder = w.CreateObject("Holder");
                                 GameObject& inner = w.CreateObject("Inner", &holder);
                                 inner.SetActive(false);
                                 w.CreateObject("Arrow").AddComponent<Pointer>().target = &inner;
                                 auto& spawner = w.CreateObject("Spawner").AddComponent<app::demo::Spawner>();
                                 spawner.prefab = &crumb;
                                 spawner.interval = 0.5f;
                                 spawner.limit = 3;
                               }});
  world.Scenes().Add("Other", {nullptr, [](World& w) { w.CreateObject("Marker"); }});
  world.Scenes().Add("Broken", {[](std::string& error) {
                                  error = "Broken.json: field \"x\": bad";
                                  return false;
                                },
                                [](World&) {}});
  return true;
}

/// An engine on the code scenes with a progress file in a fresh folder of its own.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::demo::RegisterComponents();
    ComponentRegistry::Instance().Add<Pointer>();
    FlagRegistry::Instance().ResetAll();
    log::SetQuiet(true);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("snackfall-app-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    StartEngine();
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
    FlagRegistry::Instance().ResetAll();
  }

  void StartEngine() {
    engine_.reset();
    app::EngineConfig config;
    config.storePath = (dir_ / "progress.json").string();
    config.setUpWorld = SetUpCodeWorld;
    engine_ = std::make_unique<app::Engine>(config);
    std::string error;
    ASSERT_TRUE(engine_->Start(error)) << error;
    ASSERT_TRUE(engine_->LoadScene({}, error)) << error;
  }

  /// Runs a script named "t.scenario"; the report's lines land in report_.
  int Run(const std::string& script) {
    std::ostringstream out;
    app::ScenarioRunner runner(*engine_);
    const int code = runner.Run(script, "t.scenario", out);
    report_ = out.str();
    return code;
  }

  std::filesystem::path dir_;
  std::unique_ptr<app::Engine> engine_;
  std::string report_;
};

}  // namespace sf::test

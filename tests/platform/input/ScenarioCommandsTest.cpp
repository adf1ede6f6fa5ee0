// Runs the UI and input commands through the real scenario runner, when the app module
// is part of the build.
#include <gtest/gtest.h>

#include <sstream>

#include "InputFixtures.h"
#include "platform/input/Registration.h"
#include "platform/app/Engine.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/input/InputScenario.h"
#include "platform/ui/UiScenario.h"

namespace sf::test {
namespace {

/// Counts its presses into a label.
class Counter : public Component {
  SF_COMPONENT(Counter)
  static void Describe(TypeBuilder<Counter>& t) { t.Method("Hit", &Counter::Hit); }
  // Needs a Label on the same object. The count goes up before the text is built, so the first
  // press writes "hits 1".
  void Hit() { Object().GetComponent<Label>()->text = "hits " + std::to_string(++hits_); }

 private:
  int hits_ = 0;
};

// Builds a running engine with a one-scene world for each test: a score label, a button that
// counts its presses into it, and a joystick. Run feeds a script to that engine and keeps what the
// runner reports.
class ScenarioCommands : public ::testing::Test {
 protected:
  ScenarioCommands() {
    ui::RegisterComponents();
    input::RegisterComponents();
    // The button below names Counter and Hit only as strings, so the type has to be registered for
    // the call to reach it.
    ComponentRegistry::Instance().Add<Counter>();
    ui::scenario::RegisterCommands();
    input::scenario::RegisterCommands();
    log::SetQuiet(true);
    app::EngineConfig config;
    config.setUpWorld = [](World& world, std::string&) {
      input::Install(world);
      world.Scenes().Add("Menu", {{}, [](World& w) {
                                    GameObject& menu = w.CreateObject("Menu");
                                    GameObject& score = w.CreateObject("Score", &menu);
                                    score.AddComponent<Label>().text = "hits 0";
                                    score.AddComponent<Counter>();
                                    GameObject& play = w.CreateObject("Play", &menu);
                                    play.AddComponent<UiRect>();
                                    Button& b = play.AddComponent<Button>();
                                    b.target = &score;
                                    b.component = "Counter";
                                    b.method = "Hit";
                                    // The script writes this key as "Space", so the test also
                                    // relies on key names matching whatever their case.
                                    b.key = "space";
                                    b.gamepad = "y";
                                    w.CreateObject("Stick", &menu).AddComponent<Joystick>();
                                  }});
      return true;
    };
    engine = std::make_unique<app::Engine>(std::move(config));
    std::string error;
    // The scene is loaded only if the engine started. A constructor cannot use ASSERT, which
    // returns a value-less result, so a failure is recorded here and the test body still runs.
    EXPECT_TRUE(engine->Start(error) && engine->LoadScene("", error)) << error;
  }
  // Empties the report first, so that searches see this run alone. The engine is kept, so the
  // score and stick carry over from one Run to the next within a test.
  int Run(const std::string& script) {
    report.str("");
    app::ScenarioRunner runner(*engine);
    return runner.Run(script, "ui.scenario", report);
  }

  std::unique_ptr<app::Engine> engine;
  std::ostringstream report;
};

TEST_F(ScenarioCommands, DriveTheUiThroughTheRunner) {
  // The score goes 1 by press, 2 by key, 3 by pad y. Pad x is not bound to the button and must add
  // nothing, which is why the text is "hits 3" and not "hits 4".
  EXPECT_EQ(Run("press Menu/Play\n"
                "frames 1\n"
                "expect text Menu/Score == \"hits 1\"\n"
                "key Space tap\n"
                "frames 1\n"
                "expect text Menu/Score contains \"2\"\n"
                "pad y tap\n"
                "pad x tap\n"
                "frames 1\n"
                "expect text Menu/Score == \"hits 3\"\n"
                "stick 0.5 0\n"
                "frames 1\n"),
            app::kScenarioPassed)
      << report.str();
  // The stick command sets the axes, not the push: a push of 0.5 to the right would read as -0.5
  // here.
  EXPECT_NEAR(engine->GetWorld().FindComponent<Joystick>()->Horizontal(), 0.5f, 1e-4f);
}

TEST_F(ScenarioCommands, FailuresKeepTheRunnersMeaning) {
  EXPECT_EQ(Run("expect text Menu/Score == \"hits 9\"\nexpect text Menu/Score == \"hits 0\"\n"),
            app::kScenarioFailed);
  EXPECT_NE(report.str().find("ui.scenario:1: "), std::string::npos) << report.str();
  EXPECT_EQ(report.str().find("ui.scenario:2: "), std::string::npos) << report.str();

  EXPECT_EQ(Run("press Menu/Nothing\n"), app::kScenarioFailed);
  EXPECT_NE(report.str().find("no object at 'Menu/Nothing'"), std::string::npos) << report.str();

  EXPECT_EQ(Run("frames 1\nstick 2 0\nkey NoSuchKey tap\npad z tap\npad a hold\n"), app::kScenarioMalformed);
  EXPECT_NE(report.str().find(":2: "), std::string::npos) << report.str();
  EXPECT_NE(report.str().find(":3: "), std::string::npos) << report.str();
  EXPECT_NE(report.str().find(":4: unknown gamepad button 'z'"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find(":5: expected down, up or tap, got 'hold'"), std::string::npos) << report.str();
}

}  // namespace
}  // namespace sf::test

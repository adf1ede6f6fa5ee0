// How the monkey tells a leak from a big scene: figures at the start of each visit of
// a scene, fitted per scene; and whole monkey runs over a world that changes scenes
// by itself, once clean and once with something planted that keeps growing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixtures.h"
#include "platform/app/Monkey.h"
#include "platform/app/Replay.h"

namespace sf::test {
namespace {

using Figure = app::Monkey::VisitFigure;

/// Visits every `gap` frames, the scenes taking turns; `value(k, scene)` is the figure
/// of the k-th visit.
template <class F>
std::vector<Figure> Visits(const std::vector<std::string>& scenes, int count, long long gap, F value) {
  std::vector<Figure> out;
  for (int k = 0; k < count; ++k) {
    const std::string& scene = scenes[static_cast<std::size_t>(k) % scenes.size()];
    out.push_back({scene, (k + 1) * gap, value(k, scene)});
  }
  return out;
}

double Base(const std::string& scene) { return scene == "Menu" ? 300e6 : scene == "Arcade1" ? 120e6 : 10e6; }

TEST(MonkeyGrowthTest, RiseAtTheStartOfVisits) {
  // The big scene only in the second half of the run: start against end would call
  // that +290 MB; each scene starts as it did before.
  std::vector<Figure> lateBigScene = Visits({"Splash", "Arcade1"}, 50, 600, [](int, const std::string& s) { return Base(s); });
  for (Figure f : Visits({"Menu", "Arcade1"}, 50, 600, [](int, const std::string& s) { return Base(s); })) {
    f.frame += 30000;
    lateBigScene.push_back(f);
  }
  // A few hundred kilobytes up and down from visit to visit, no trend.
  const auto noise = [](int k) { return static_cast<double>((k * 7919) % 101 - 50) * 8000.0; };

  struct Case {
    const char* what;
    std::vector<Figure> figures;
    double rise;
    double within;
  };
  const Case cases[] = {
      {"nothing at all", {}, 0, 0},
      {"big and small scenes taking turns, flat",
       Visits({"Menu", "Arcade1", "Splash"}, 90, 600, [](int, const std::string& s) { return Base(s); }), 0, 1e-6},
      {"the big scene only late in the run", lateBigScene, 0, 1e-6},
      {"every scene visited once", Visits({"Menu", "Arcade1", "Splash"}, 3, 600, [](int, const std::string& s) { return Base(s); }), 0, 0},
      {"a kilobyte kept at every visit",
       Visits({"Menu", "Arcade1", "Splash"}, 90, 600, [](int k, const std::string& s) { return Base(s) + 1024.0 * k; }),
       1024.0 * 89, 1024.0 * 3},
      {"a megabyte kept at every visit, with noise",
       Visits({"Menu", "Arcade1"}, 200, 900, [&](int k, const std::string& s) { return Base(s) + 1048576.0 * k + noise(k); }),
       1048576.0 * 199, 1048576.0 * 2},
      {"noise around a flat level",
       Visits({"Menu", "Arcade1"}, 200, 900, [&](int k, const std::string& s) { return Base(s) + noise(k); }), 0, 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(app::Monkey::Rise(c.figures), c.rise, c.within);
  }
}

TEST(MonkeyGrowthTest, TheWarmUpAndEachScenesFirstVisitDoNotCount) {
  const std::vector<Figure> figures = {{"A", 10, 1}, {"B", 20, 2}, {"A", 30, 3}, {"B", 40, 4},
                                       {"A", 50, 5}, {"C", 60, 6}, {"C", 70, 7}};
  std::vector<long long> kept;
  for (const Figure& f : app::Monkey::AfterWarmUp(figures, 35)) kept.push_back(f.frame);
  EXPECT_EQ(kept, (std::vector<long long>{40, 50, 70}));
}

/// Takes the world to `next` after half a second: the game changing scenes by itself.
class SceneHopper : public Component {
  SF_COMPONENT(SceneHopper)
  static void Describe(TypeBuilder<SceneHopper>&) {}
  void Update() override {
    if (++frames_ == 30) GetWorld().LoadScene(next);
  }
  std::string next;

 private:
  int frames_ = 0;
};

/// Leaves an object behind that outlives every scene.
class Litterer : public Component {
  SF_COMPONENT(Litterer)
  static void Describe(TypeBuilder<Litterer>&) {}
  void Start() override { GetWorld().CreateObject("Litter").DontDestroyOnLoad(); }
};

/// Keeps 64 KB more in a cache that nothing ever empties.
class Hoarder : public Component {
  SF_COMPONENT(Hoarder)
  static void Describe(TypeBuilder<Hoarder>&) {}
  void Start() override { hoard.emplace_back(64 * 1024, 'x'); }
  static std::vector<std::string> hoard;
};
std::vector<std::string> Hoarder::hoard;

struct Planted {
  bool litter = false;
  bool hoard = false;
};

/// "Big" (40 crates) and "Small" (3) send the world to each other; "Big" may carry
/// what is planted.
bool SetUpHoppingWorld(World& world, const Planted& planted) {
  world.Scenes().Add("Big", {nullptr, [planted](World& w) {
                               for (int i = 0; i < 40; ++i) w.CreateObject("Crate");
                               GameObject& o = w.CreateObject("Director");
                               o.AddComponent<SceneHopper>().next = "Small";
                               if (planted.litter) o.AddComponent<Litterer>();
                               if (planted.hoard) o.AddComponent<Hoarder>();
                             }});
  world.Scenes().Add("Small", {nullptr, [](World& w) {
                                 for (int i = 0; i < 3; ++i) w.CreateObject("Crate");
                                 w.CreateObject("Director").AddComponent<SceneHopper>().next = "Big";
                               }});
  return true;
}

TEST_F(RunnerTest, TheMonkeyFindsWhatKeepsGrowingAcrossVisitsAndOnlyThat) {
  ComponentRegistry::Instance().Add<SceneHopper>();
  ComponentRegistry::Instance().Add<Litterer>();
  ComponentRegistry::Instance().Add<Hoarder>();
  struct Case {
    const char* what;
    Planted planted;
    bool objectsGrow;
    bool heapGrows;
  };
  const Case cases[] = {
      {"nothing planted", {}, false, false},
      {"an object left behind at every visit", {true, false}, true, false},
      {"a cache that is never emptied", {false, true}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hoarder::hoard.clear();
    engine_.reset();
    app::EngineConfig config;
    config.setUpWorld = [planted = c.planted](World& world, std::string&) { return SetUpHoppingWorld(world, planted); };
    engine_ = std::make_unique<app::Engine>(config);
    std::string error;
    ASSERT_TRUE(engine_->Start(error)) << error;
    ASSERT_TRUE(engine_->LoadScene("Big", error)) << error;

    app::Monkey monkey(11);
    ASSERT_EQ(app::RunDriven(*engine_, 9000, &monkey, nullptr), 9000);
    std::ostringstream report;
    const bool clean = monkey.Report(engine_->GetWorld(), report);
    SCOPED_TRACE(report.str());
    const app::Monkey::Growth growth = monkey.Judge();
    EXPECT_GT(growth.visitsCounted, 100u);
    EXPECT_EQ(growth.objectsGrow, c.objectsGrow) << growth.objects;
    EXPECT_FALSE(growth.residentGrows) << growth.resident;
    if (growth.heapKnown) {
      EXPECT_EQ(growth.heapGrows, c.heapGrows) << growth.heap;
      EXPECT_EQ(clean, !c.objectsGrow && !c.heapGrows);
    }
    // Every scene has its line, flagged or not.
    EXPECT_NE(report.str().find("monkey:   Big: "), std::string::npos);
    EXPECT_NE(report.str().find("monkey:   Small: "), std::string::npos);
    EXPECT_EQ(report.str().find("KEEPS GROWING") != std::string::npos, c.objectsGrow || (growth.heapKnown && c.heapGrows));
  }
  Hoarder::hoard.clear();
}

}  // namespace
}  // namespace sf::test

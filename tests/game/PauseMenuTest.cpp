// Pausing a play scene: game time stops for delayed calls and routine waits while the
// pause panel shows, and a scene left from the pause panel never starts frozen.

#include "GameFixtures.h"
#include "platform/core/Routine.h"
#include "shell/PauseMenu.h"

namespace game::test {
namespace {

/// Counts a delayed call and the end of a timed wait, both due 1 s after it starts.
class Timers : public sf::Component {
  SF_COMPONENT(Timers)
  static void Describe(sf::TypeBuilder<Timers>&) {}
  void Start() override {
    Invoke(&Timers::Ring, 1.0f);
    StartRoutine(Wait());
  }
  void Ring() { ++rung; }
  sf::Routine Wait() {
    co_await sf::Wait{1.0f};
    ++waited;
  }
  int rung = 0;
  int waited = 0;
};

class PauseTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AddScene("Play", [this](sf::World& w) {
      sf::GameObject& play = w.CreateObject("PlayPanel");
      sf::GameObject& lose = w.CreateObject("LosePanel");
      lose.SetActive(false);
      w.CreateObject("Clock").AddComponent<Timers>();
      auto& pause = w.CreateObject("Pause").AddComponent<PauseMenu>();
      pause.PlayPanel = &play;
      pause.LosePanel = &lose;
    });
    AddScene("Next", [](sf::World& w) { w.CreateObject("Clock").AddComponent<Timers>(); });
    Enter("Play");
  }
  PauseMenu& Pause() { return *world.FindComponent<PauseMenu>(); }
  Timers& Clock() { return *world.FindComponent<Timers>(); }
  bool Shown(const char* name) { return world.FindIncludingInactive(name)->ActiveSelf(); }
};

TEST_F(PauseTest, PauseFreezesDelayedCallsAndWaitsUntilItCloses) {
  Seconds(0.5f);
  Pause().PauseOpen();
  EXPECT_FALSE(Shown("PlayPanel"));
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_EQ(world.Time().timeScale, 0.0f);
  Seconds(3.0f);
  EXPECT_EQ(Clock().rung, 0);
  EXPECT_EQ(Clock().waited, 0);

  Pause().PauseClose();
  EXPECT_TRUE(Shown("PlayPanel"));
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_EQ(world.Time().timeScale, 1.0f);
  Seconds(0.4f);
  EXPECT_EQ(Clock().rung, 0) << "half a second of play was left when the pause began";
  Seconds(0.2f);
  EXPECT_EQ(Clock().rung, 1);
  EXPECT_EQ(Clock().waited, 1);
}

TEST_F(PauseTest, LeavingFromThePausePanelStartsTheNextSceneRunning) {
  Pause().PauseOpen();
  Pause().LoadNewScene("Next");
  Frames(1);
  ASSERT_EQ(world.ActiveSceneName(), "Next");
  EXPECT_EQ(world.Time().timeScale, 1.0f);
  Seconds(1.1f);
  EXPECT_EQ(Clock().rung, 1);
  EXPECT_EQ(Clock().waited, 1);
}

TEST_F(PauseTest, FocusLossPausesOnlyWhileThePlayPanelShows) {
  world.FocusLost();
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_FALSE(Shown("PlayPanel"));
  EXPECT_EQ(world.Time().timeScale, 0.0f);
  // Coming back leaves the pause panel up: the player resumes with its button.
  world.FocusRegained();
  Frames(1);
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_EQ(world.Time().timeScale, 0.0f);
  Pause().PauseClose();

  // An ended game (its play panel swapped for an end panel) is not paused by the game;
  // the engine only holds time while the window is away and then gives it back.
  world.FindIncludingInactive("PlayPanel")->SetActive(false);
  world.FocusLost();
  EXPECT_FALSE(Shown("LosePanel"));
  world.FocusRegained();
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_EQ(world.Time().timeScale, 1.0f);
}

}  // namespace
}  // namespace game::test

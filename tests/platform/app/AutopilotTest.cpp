/*
 * Registers autopilot kinds, then attaches and detaches them in a world to check which one is
 * chosen. A kind comes with an optional test of the world; the first registered kind whose test
 * accepts the scene gets an object of its own, named after its type. The registry is shared by the
 * process, so the fixture empties it before a test and puts the former kinds back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/app/Autopilot.h"
#include "platform/core/Autopilots.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/EngineWorld.h"

namespace sf::test {
namespace {

/// Marks the scenes of one mode.
class RaceTrack : public Component {
  SF_COMPONENT(RaceTrack)
  static void Describe(TypeBuilder<RaceTrack>&) {}
};

class RacePilot : public Component {
  SF_COMPONENT(RacePilot)
  static void Describe(TypeBuilder<RacePilot>& t) { t.Field("quitWhenDone", &RacePilot::quitWhenDone); }
  bool quitWhenDone = false;
};

/// Plays any scene; takes no quitWhenDone.
class IdlePilot : public Component {
  SF_COMPONENT(IdlePilot)
  static void Describe(TypeBuilder<IdlePilot>&) {}
};

class AutopilotTest : public ::testing::Test {
 protected:
  AutopilotTest() {
    log::SetQuiet(true);
    // Copied before Clear, so the destructor can add the kinds back in their old order, which
    // decides who is chosen.
    saved_ = AutopilotRegistry::Instance().Kinds();
    AutopilotRegistry::Instance().Clear();
    ComponentRegistry::Instance().Add<RaceTrack>();
    ComponentRegistry::Instance().Add<RacePilot>();
    ComponentRegistry::Instance().Add<IdlePilot>();
  }
  ~AutopilotTest() override {
    AutopilotRegistry::Instance().Clear();
    for (AutopilotKind& kind : saved_) AutopilotRegistry::Instance().Add(std::move(kind));
  }

  EngineWorld world;
  std::vector<AutopilotKind> saved_;
};

TEST_F(AutopilotTest, TheFirstRegisteredOneThatPlaysTheSceneIsAttached) {
  std::string error;
  EXPECT_FALSE(app::AttachAutopilot(world, true, error));
  EXPECT_EQ(error, "this game registers no autopilot");

  AutopilotRegistry& autopilots = AutopilotRegistry::Instance();
  // Plays only scenes with a RaceTrack, and there is none yet, so attaching still fails, now with
  // another message.
  autopilots.Add<RacePilot>([](World& w) { return w.FindComponent<RaceTrack>() != nullptr; });
  EXPECT_FALSE(app::AttachAutopilot(world, true, error));
  EXPECT_EQ(error, "no autopilot plays scene ''");

  world.CreateObject("Track").AddComponent<RaceTrack>();
  ASSERT_TRUE(app::AttachAutopilot(world, true, error)) << error;
  GameObject* pilot = world.Find("RacePilot");
  ASSERT_NE(pilot, nullptr);
  ASSERT_NE(pilot->GetComponent<RacePilot>(), nullptr);
  EXPECT_TRUE(pilot->GetComponent<RacePilot>()->quitWhenDone);

  // Registered after, it plays everything: the race scene keeps the race pilot, and a
  // scene without a track gets this one. Its lack of quitWhenDone is no error.
  autopilots.Add<IdlePilot>(nullptr);
  EXPECT_TRUE(autopilots.IsAutopilot("IdlePilot"));
  EXPECT_EQ(autopilots.For(world)->type, "RacePilot");
  EXPECT_EQ(app::DetachAutopilot(world), 1);
  world.Destroy(*world.Find("Track"));
  // A frame runs after Destroy so that the track is gone before the kinds are tried again;
  // otherwise the race pilot would match.
  world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(app::AttachAutopilot(world, false, error)) << error;
  EXPECT_NE(world.Find("IdlePilot"), nullptr);
  EXPECT_EQ(world.Find("RacePilot"), nullptr);

  // Off takes every registered kind away.
  world.CreateObject("RacePilot").AddComponent<RacePilot>();
  // One attached IdlePilot and one RacePilot added by hand: detaching goes by component type, not
  // by who made the object.
  EXPECT_EQ(app::DetachAutopilot(world), 2);
}

}  // namespace
}  // namespace sf::test

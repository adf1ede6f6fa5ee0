/*
 * Checks that VirtualPad finds a scene's joystick and the buttons bound to given methods, then
 * works them from code. Find comes first; Hold moves the stick at once, while Press only queues a
 * button for the next frame.
 */
#include <gtest/gtest.h>

#include "InputFixtures.h"
#include "platform/input/VirtualPad.h"

namespace sf::test {
namespace {

// An autopilot's hands: the joystick and the bound buttons, worked as a finger would.
TEST(VirtualPad, FindsTheControlsHoldsTheStickAndPressesInTheNextButtonStep) {
  InputWorld w;
  Button& ping = w.MakeButton("Ping", {500, 500, 100, 100});
  Button& add = w.MakeButton("Add", {700, 500, 100, 100});
  w.Bind(add, "Add");
  add.intArg = 3;

  VirtualPad pad;
  EXPECT_FALSE(pad.Find(w.world, "Target", {"Ping", "Jump"})) << "no button is bound to Target.Jump";
  ASSERT_TRUE(pad.Find(w.world, "Target", {"Ping", "Add"}));

  pad.Hold(w.world, -1.0f, 0.0f);
  EXPECT_FLOAT_EQ(w.joystick->Horizontal(), -1.0f);
  EXPECT_TRUE(pad.Press(w.world, "Add"));
  EXPECT_TRUE(pad.Press(w.world, "Ping"));
  EXPECT_FALSE(pad.Press(w.world, "Jump")) << "a method it was not given";
  // Cleared between Press and Frame, so the calls found below must come from the frame and not
  // from Press itself.
  w.target->calls.clear();
  w.Frame();
  const std::vector<std::string>& calls = w.target->calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Add:3"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Ping"), calls.end());
  pad.Release(w.world);
  EXPECT_FLOAT_EQ(w.joystick->Horizontal(), 0.0f);

  // A button that has gone is not pressed.
  w.world.Destroy(ping.Object());
  w.Frame();
  EXPECT_FALSE(pad.Press(w.world, "Ping"));
}

TEST(VirtualPad, ASceneWithoutAJoystickHasNothingToWork) {
  // The button is there, so the missing joystick alone makes Find fail.
  UiWorld w;
  w.MakeButton("Ping", {500, 500, 100, 100});
  VirtualPad pad;
  EXPECT_FALSE(pad.Find(w.world, "Target", {"Ping"}));
}

}  // namespace
}  // namespace sf::test

#include <gtest/gtest.h>

#include "InputFixtures.h"

namespace sf::test {
namespace {

constexpr float kTol = 1e-3f;

/// Runs one frame after handing the input system what SDL has queued, the way the
/// window runner does: SDL's own queue, input::ForwardEvent, then the frame.
void PumpAndFrame(InputWorld& w) {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PollEvent(&event)) w.Send(event);
  w.Frame();
}

// A gamepad plugged in opens through SDL's game controller API, and its stick and
// buttons then reach the joystick and the buttons. SDL's virtual joystick stands in for
// the device: it goes through the same hot-plug events and the same opening as a real
// pad.
TEST(SdlGamepad, AConnectedPadIsOpenedAndWorksTheJoystickAndAButton) {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only the virtual pad, whatever is plugged in here
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controller subsystem: " << SDL_GetError();
  const int pads = SDL_NumJoysticks();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps its virtual game controller itself";
  SDL_Joystick* device = SDL_JoystickOpen(index);  // the test's hand on the pad
  ASSERT_NE(device, nullptr) << SDL_GetError();

  {
    InputWorld w;
    Button& jump = w.MakeButton("Jump", {1500, 100, 200, 100});
    jump.gamepad = "a";
    PumpAndFrame(w);
    EXPECT_EQ(w.input.GamepadCount(), static_cast<std::size_t>(pads) + 1) << "the hot-plug event opens it";

    ASSERT_EQ(SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0) << SDL_GetError();
    PumpAndFrame(w);
    EXPECT_NEAR(w.joystick->Horizontal(), -1.0f, kTol) << "the stick pushed right reads negative";
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTX, 0), 0);
    PumpAndFrame(w);
    EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));

    ASSERT_EQ(SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    PumpAndFrame(w);
    EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});
    EXPECT_TRUE(jump.held);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 0), 0);
    PumpAndFrame(w);
    EXPECT_FALSE(jump.held);

    // Unplugged: the input system lets go of it.
    SDL_JoystickClose(device);
    device = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    PumpAndFrame(w);
    EXPECT_EQ(w.input.GamepadCount(), static_cast<std::size_t>(pads));
  }
  if (device) SDL_JoystickClose(device);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace sf::test

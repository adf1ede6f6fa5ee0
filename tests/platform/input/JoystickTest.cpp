/*
 * Checks, with tables of cases, the arithmetic that turns finger and gamepad input into a joystick
 * push, and the step that turns lists of key and button names into bindings. A push is a vector
 * with y up and a length of at most 1. Joystick gives it back as axes with both signs flipped, and
 * as a knob offset in pixels with y down. DragPush, StickPush and FingerToVirtual are called
 * directly, so these cases need no world and no SDL device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "InputFixtures.h"
#include "platform/input/InputBindings.h"

namespace sf::test {
namespace {

// Wide enough for expected values rounded to five digits, such as 0.70711 for a diagonal.
constexpr float kTol = 1e-4f;

TEST(Joystick, IsMountedHalfATurn) {
  struct Case {
    Vec2 push;
    float horizontal, vertical;
    Vec2 knob;  // virtual pixels from the base centre, y down, radius 100
  };
  // The half push down shows all three conventions: push y -0.5 reads as vertical 0.5, and the
  // knob moves 0.5 * 100 = 50 pixels, positive because screen y points down.
  const Case cases[] = {
      {{1, 0}, -1, 0, {100, 0}},
      {{-1, 0}, 1, 0, {-100, 0}},
      {{0, 1}, 0, -1, {0, -100}},
      {{0, -0.5f}, 0, 0.5f, {0, 50}},
      {{0, 0}, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    Joystick j;
    j.radius = 100;
    j.SetPush(c.push);
    EXPECT_NEAR(j.Horizontal(), c.horizontal, kTol) << c.push.x << "," << c.push.y;
    EXPECT_NEAR(j.Vertical(), c.vertical, kTol) << c.push.x << "," << c.push.y;
    EXPECT_NEAR(j.KnobOffset().x, c.knob.x, kTol);
    EXPECT_NEAR(j.KnobOffset().y, c.knob.y, kTol);
  }
  Joystick j;
  // The way back: axes given by code must be negated into a push, so that reading the axes returns
  // what was set.
  j.SetAxes(0.5f, -0.25f);
  EXPECT_NEAR(j.Push().x, -0.5f, kTol);
  EXPECT_NEAR(j.Push().y, 0.25f, kTol);
  EXPECT_NEAR(j.Horizontal(), 0.5f, kTol);
  EXPECT_NEAR(j.Vertical(), -0.25f, kTol);
}

TEST(Joystick, PushStaysInsideTheUnitCircle) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vec2 in, out;
  };
  // A long push keeps its direction: {3, 4} has length 5 and becomes {0.6, 0.8}. One already
  // inside the circle is left as it is. A component that is not finite counts as 0 by itself, so
  // {nan, 0.5} keeps its 0.5 and {inf, inf} gives no push.
  const Case cases[] = {
      {{3, 4}, {0.6f, 0.8f}}, {{1, 1}, {0.70711f, 0.70711f}}, {{0.3f, -0.4f}, {0.3f, -0.4f}},
      {{-2, 0}, {-1, 0}},     {{nan, 0.5f}, {0, 0.5f}},       {{inf, inf}, {0, 0}},
  };
  for (const Case& c : cases) {
    Joystick j;
    j.SetPush(c.in);
    // A NaN that got through would fail here, since no comparison with NaN holds.
    EXPECT_NEAR(j.Push().x, c.out.x, kTol) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(j.Push().y, c.out.y, kTol) << c.in.x << "," << c.in.y;
  }
}

TEST(Joystick, DragPushIsMeasuredFromWhereTheFingerWentDown) {
  struct Case {
    Vec2 finger;
    float radius;
    Vec2 push;
  };
  const Vec2 origin{300, 700};
  // With radius 50, the finger at {380, 640} is offset by {80, -60}, 100 pixels or two radii, so
  // the push is cut to length 1: {0.8, 0.6} with y flipped. A radius of 0 must give no push
  // instead of a division by zero.
  const Case cases[] = {
      {{350, 700}, 100, {0.5f, 0}},   {{300, 625}, 100, {0, 0.75f}},  // screen y down is push down
      {{300, 800}, 100, {0, -1}},     {{600, 700}, 100, {1, 0}},      {{380, 640}, 50, {0.8f, 0.6f}},
      {{300, 700}, 100, {0, 0}},      {{400, 700}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 push = input::DragPush(origin, c.finger, c.radius);
    EXPECT_NEAR(push.x, c.push.x, kTol) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(push.y, c.push.y, kTol) << c.finger.x << "," << c.finger.y;
  }
}

TEST(GamepadStick, DeadZoneHidesDriftAndKeepsFullTravel) {
  struct Case {
    Sint16 x, y;
    Vec2 push;
  };
  // Travel beyond the dead zone is stretched back to 0..1, so the push starts from 0 at its edge
  // without a jump: (0.575 - 0.15) / (1 - 0.15) = 0.5.
  const Case cases[] = {
      {0, 0, {0, 0}},
      {3000, -3000, {0, 0}},                 // drift, well inside 0.15
      {4900, 0, {0, 0}},                     // just inside
      {static_cast<Sint16>(0.575f * 32767), 0, {0.5f, 0}},
      {32767, 0, {1, 0}},
      {-32768, 0, {-1, 0}},
      {0, -32768, {0, 1}},                   // SDL's y is down: stick up pushes up
      {0, 32767, {0, -1}},
      {32767, 32767, {0.70711f, -0.70711f}},  // a square gate corner is still inside the circle
  };
  for (const Case& c : cases) {
    const Vec2 push = input::StickPush(c.x, c.y, 0.15f);
    EXPECT_NEAR(push.x, c.push.x, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(push.y, c.push.y, 1e-3f) << c.x << "," << c.y;
  }
}

TEST(TouchMapping, FingersLandInTheLetterboxedVirtualScreen) {
  struct Case {
    float w, h;
    Vec2 normalized, virtualPoint;
  };
  // The virtual screen is 1920 x 1080, scaled to fit and centred. In a 2400 x 1080 window the
  // scale is 1 and each bar is (2400 - 1920) / 2 = 240 px, so a finger at 0.05 is at pixel 120 and
  // lands at 120 - 240 = -120. Points in a bar are not clamped to the edge.
  const Case cases[] = {
      {1920, 1080, {0.5f, 0.5f}, {960, 540}},
      {960, 540, {0.25f, 1.0f}, {480, 1080}},
      {2400, 1080, {0.1f, 0.0f}, {0, 0}},          // bars left and right, 240 px each
      {2400, 1080, {0.9f, 1.0f}, {1920, 1080}},
      {2400, 1080, {0.05f, 0.5f}, {-120, 540}},    // in the bar: off the virtual screen
      {1920, 1440, {0.5f, 0.125f}, {960, 0}},      // bars above and below, 180 px each
      {1000, 1000, {0.5f, 0.5f}, {960, 540}},
  };
  for (const Case& c : cases) {
    const Vec2 p = input::FingerToVirtual(c.normalized, c.w, c.h);
    EXPECT_NEAR(p.x, c.virtualPoint.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.virtualPoint.y, 0.01f) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace sf::test

namespace sf::input {
namespace {

TEST(BindingsFromNames, SettingsReplaceTheActionsTheyNameAndReportUnknownNames) {
  std::vector<std::string> unknown;
  const InputBindings b =
      BindingsFromNames({{"right", {"L"}}, {"dance", {"Space"}}, {"jump", {"K"}}, {"left", {"NoSuchKey"}}},
                        {{"up", {"y"}}, {"pause", {"back"}}}, unknown);
  // Collects the keys of one direction in the order of stickKeys, so the comparisons below check
  // order as well as content.
  auto keysFor = [&](Vec2 d) {
    std::vector<SDL_Keycode> out;
    for (const auto& [key, dir] : b.stickKeys)
      if (dir == d) out.push_back(key);
    return out;
  };
  EXPECT_EQ(keysFor({1, 0}), std::vector<SDL_Keycode>{SDLK_l}) << "the right arrow and D are replaced";
  EXPECT_TRUE(keysFor({-1, 0}).empty()) << "a direction given only unknown names has none";
  EXPECT_EQ(keysFor({0, 1}), (std::vector<SDL_Keycode>{SDLK_UP, SDLK_w})) << "directions not given keep defaults";
  // Each entry pointing up overwrites the flag, so the last one decides; with no such entry it
  // stays false.
  bool upIsY = false;
  for (const auto& [button, dir] : b.stickPadButtons)
    if (dir == Vec2{0, 1}) upIsY = button == SDL_CONTROLLER_BUTTON_Y;
  EXPECT_TRUE(upIsY);
  EXPECT_EQ(b.KeysOf("jump"), std::vector<SDL_Keycode>{SDLK_k}) << "Space no longer jumps";
  EXPECT_EQ(b.KeysOf("attack"), (std::vector<SDL_Keycode>{SDLK_j, SDLK_RETURN})) << "actions not given keep defaults";
  EXPECT_EQ(b.PadButtonsOf("pause"), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_BACK});
  // Keys and pad buttons are replaced separately: jump was given a new key, yet its pad button is
  // still the default.
  EXPECT_EQ(b.PadButtonsOf("jump"), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_A});
  // An unknown action is reported even though its key, Space, is a real one; an unknown key is
  // reported with the action it was meant for.
  EXPECT_EQ(unknown, (std::vector<std::string>{"key action \"dance\"", "key \"NoSuchKey\" for left"}));
}

}  // namespace
}  // namespace sf::input

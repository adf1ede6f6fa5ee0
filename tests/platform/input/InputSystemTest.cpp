/*
 * Feeds made-up SDL events into a small UI world and checks what they do to the on-screen
 * joystick, to buttons and to the focus. A test usually sends events, runs Frame so that they take
 * effect, and then reads the result. Horizontal() and Vertical() are negative for right and up,
 * while Push() has the opposite signs. Calls() keeps growing for as long as a world lives, so
 * later checks in a test include the presses before them. Each test builds its own InputWorld, and
 * the tables that need a clean state build one per row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixtures.h"

namespace sf::test {
namespace {

constexpr float kTol = 1e-3f;
constexpr ScreenRect kButtonBox{1500, 100, 200, 100};
// The middle of kButtonBox: 1500 + 200 / 2 and 100 + 100 / 2. Keep the two in step.
constexpr Vec2 kOnButton{1600, 150};

TEST(InputPointers, MouseDragsTheJoystickAndReleaseCentresIt) {
  InputWorld w;
  w.Send(ev::Mouse(SDL_MOUSEBUTTONDOWN, kStickCentre));
  // With a radius of 100, 50 pixels to the right is half a push: -0.5.
  w.Send(ev::Mouse(SDL_MOUSEMOTION, kStickCentre + Vec2{50, 0}));
  w.Frame();
  EXPECT_NEAR(w.joystick->Horizontal(), -0.5f, kTol) << "pushing right reads negative";
  // Motion is measured from the press, not from the last event. The pointer is now straight above
  // the press, so the earlier 50 pixels to the right are gone and 300 pixels up are cut to a full
  // push.
  w.Send(ev::Mouse(SDL_MOUSEMOTION, kStickCentre + Vec2{0, -300}));
  w.Frame();
  EXPECT_NEAR(w.joystick->Vertical(), -1.0f, kTol) << "up, clamped to the radius";
  EXPECT_NEAR(w.joystick->Horizontal(), 0.0f, kTol);
  w.Send(ev::Mouse(SDL_MOUSEBUTTONUP, kStickCentre));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
}

TEST(InputPointers, DragCountsFromWhereTheFingerWentDown) {
  InputWorld w;
  // Measured from the centre this point would already be a push of (-140, 100) pixels, so the zero
  // below shows that the finger's landing point is the origin.
  const Vec2 down{60, 900};  // near the base's corner, not its centre
  w.Send(ev::Finger(SDL_FINGERDOWN, 5, down));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
  // 25 pixels to the left of the landing point over a radius of 100 gives +0.25, left being
  // positive.
  w.Send(ev::Finger(SDL_FINGERMOTION, 5, down + Vec2{-25, 0}));
  w.Frame();
  EXPECT_NEAR(w.joystick->Horizontal(), 0.25f, kTol);
  // Outside the base area nothing grabs the joystick.
  w.Send(ev::Finger(SDL_FINGERUP, 5, down));
  // Where the finger goes down decides whether it holds the joystick. This one starts outside the
  // base, so its later motion is ignored.
  w.Send(ev::Finger(SDL_FINGERDOWN, 6, {900, 500}));
  w.Send(ev::Finger(SDL_FINGERMOTION, 6, {1000, 500}));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
}

TEST(InputPointers, TouchMadeMouseEventsDoNotCountTwice) {
  InputWorld w;
  w.MakeButton("B", kButtonBox);
  // One tap as SDL reports it with touch-to-mouse on: the finger, then its mouse copy.
  w.Send(ev::Finger(SDL_FINGERDOWN, 1, kOnButton));
  // SDL marks a mouse event made from a touch with SDL_TOUCH_MOUSEID, and a touch made from the
  // mouse with SDL_MOUSE_TOUCHID. Both kinds of copy must be dropped: the four down and up pairs
  // here are two real presses, so two Pings.
  w.Send(ev::Mouse(SDL_MOUSEBUTTONDOWN, kOnButton, SDL_TOUCH_MOUSEID));
  w.Send(ev::Finger(SDL_FINGERUP, 1, kOnButton));
  w.Send(ev::Mouse(SDL_MOUSEBUTTONUP, kOnButton, SDL_TOUCH_MOUSEID));
  // A mouse click SDL copies as a touch.
  w.Send(ev::Mouse(SDL_MOUSEBUTTONDOWN, kOnButton));
  w.Send(ev::Finger(SDL_FINGERDOWN, 0, kOnButton, SDL_MOUSE_TOUCHID));
  w.Send(ev::Mouse(SDL_MOUSEBUTTONUP, kOnButton));
  w.Send(ev::Finger(SDL_FINGERUP, 0, kOnButton, SDL_MOUSE_TOUCHID));
  w.Frame();
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Ping", "Ping"}));

  // A touch-made drag does not move the joystick either.
  w.Send(ev::Mouse(SDL_MOUSEBUTTONDOWN, kStickCentre, SDL_TOUCH_MOUSEID));
  w.Send(ev::Mouse(SDL_MOUSEMOTION, kStickCentre + Vec2{80, 0}, SDL_TOUCH_MOUSEID));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
}

TEST(InputPointers, JoystickStaysHeldWhileAnotherFingerTapsAButton) {
  InputWorld w;
  w.MakeButton("Jump", kButtonBox);
  w.Send(ev::Finger(SDL_FINGERDOWN, 10, kStickCentre));
  w.Send(ev::Finger(SDL_FINGERMOTION, 10, kStickCentre + Vec2{100, 0}));
  w.Frame();
  w.Send(ev::Finger(SDL_FINGERDOWN, 11, kOnButton));
  // The stick finger moves while the other one is down on the button, so each event must find its
  // own finger by id and not the latest one pressed.
  w.Send(ev::Finger(SDL_FINGERMOTION, 10, kStickCentre + Vec2{90, 0}));
  w.Send(ev::Finger(SDL_FINGERUP, 11, kOnButton));
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});
  EXPECT_NEAR(w.joystick->Horizontal(), -0.9f, kTol);
  // A frame without events: a held finger sends nothing while it rests, and the push must stay.
  w.Frame();
  EXPECT_NEAR(w.joystick->Horizontal(), -0.9f, kTol) << "still held after the tap";
  // The same finger id on another touch device is another finger.
  w.Send(ev::Finger(SDL_FINGERDOWN, 10, kOnButton, 2));
  // A finger is known by its touch device together with its id. If the id alone counted, this
  // release would let go of the joystick held by finger 10 on the first device.
  w.Send(ev::Finger(SDL_FINGERUP, 10, kOnButton, 2));
  w.Frame();
  EXPECT_EQ(w.Calls().size(), 2u);
  EXPECT_NEAR(w.joystick->Horizontal(), -0.9f, kTol);
  w.Send(ev::Finger(SDL_FINGERUP, 10, kStickCentre));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
}

TEST(InputPointers, WindowShareFingersAreMappedThroughTheLetterbox) {
  InputWorld w;
  w.MakeButton("B", kButtonBox);
  // Finger positions are now shares of the whole window, bars included, and no longer of the
  // logical area.
  w.input.SetFingerSpace(input::InputSystem::FingerSpace::Window);
  // At 1080 high the 1920-wide picture is drawn at full size, leaving (2400 - 1920) / 2 = 240
  // pixels on each side.
  w.input.SetWindowSize(2400, 1080);  // 240-pixel bars left and right
  SDL_Event down = ev::Finger(SDL_FINGERDOWN, 1, {});
  down.tfinger.x = (240.0f + kOnButton.x) / 2400.0f;
  down.tfinger.y = kOnButton.y / 1080.0f;
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  w.Send(down);
  w.Send(up);
  // The same share of the window without the bars lands left of the button.
  SDL_Event resize{};
  // The new size must reach the input system through the window event alone; SetWindowSize is not
  // called again.
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 1920;
  resize.window.data2 = 1080;
  w.Send(resize);
  down.tfinger.fingerId = up.tfinger.fingerId = 2;
  // Without bars this share is virtual x 1490, ten pixels short of the button. With the old
  // 2400-pixel window still in force it would be about 1862 - 240 = 1622, on the button, and a
  // second Ping would give that away.
  down.tfinger.x = up.tfinger.x = (kButtonBox.x - 10.0f) / 1920.0f;
  w.Send(down);
  w.Send(up);
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});
}

TEST(InputPointers, ModalPanelKeepsFingersOffTheJoystick) {
  InputWorld w;
  // The panel covers the whole screen in front of the joystick, so the finger below lands on the
  // panel although it is over the stick's base.
  w.Rect("Pause", {0, 0, 1920, 1080}, nullptr, 10).AddComponent<Panel>().modal = true;
  w.Send(ev::Finger(SDL_FINGERDOWN, 1, kStickCentre));
  w.Send(ev::Finger(SDL_FINGERMOTION, 1, kStickCentre + Vec2{100, 0}));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
}

TEST(InputKeys, ArrowsAndWasdPushTheJoystick) {
  struct Case {
    std::vector<SDL_Keycode> keys;
    float horizontal, vertical;
  };
  // Two directions at once are scaled to length 1, so a diagonal is no faster than a straight
  // push: about 0.707 on each axis.
  const float d = std::sqrt(0.5f);
  // Opposite keys cancel out, and two keys for one direction push once, not twice. Left with right
  // still counts as input: it centres the joystick instead of leaving the preset 0.3.
  const Case cases[] = {
      {{SDLK_RIGHT}, -1, 0}, {{SDLK_d}, -1, 0},          {{SDLK_LEFT}, 1, 0},   {{SDLK_a}, 1, 0},
      {{SDLK_UP}, 0, -1},    {{SDLK_w}, 0, -1},          {{SDLK_DOWN}, 0, 1},   {{SDLK_s}, 0, 1},
      {{SDLK_RIGHT, SDLK_UP}, -d, -d},                   {{SDLK_LEFT, SDLK_RIGHT}, 0, 0},
      {{SDLK_d, SDLK_RIGHT}, -1, 0},                     {{SDLK_SPACE}, 0, 0},
  };
  for (const Case& c : cases) {
    InputWorld w;
    w.joystick->SetAxes(0.3f, 0.3f);  // to see that a non-stick key leaves it alone
    for (SDL_Keycode key : c.keys) w.Send(ev::Key(SDL_KEYDOWN, key));
    w.Frame();
    // Only the Space row has no stick key. Its zeros in the table are not used; the preset 0.3 is
    // expected to survive instead.
    const bool stickKey = c.keys[0] != SDLK_SPACE;
    EXPECT_NEAR(w.joystick->Horizontal(), stickKey ? c.horizontal : 0.3f, kTol) << SDL_GetKeyName(c.keys[0]);
    EXPECT_NEAR(w.joystick->Vertical(), stickKey ? c.vertical : 0.3f, kTol) << SDL_GetKeyName(c.keys[0]);
    for (SDL_Keycode key : c.keys) w.Send(ev::Key(SDL_KEYUP, key));
    w.Frame();
    // Releasing stick keys centres the joystick. Without them the preset axes remain, and Push()
    // reports them with the signs turned round.
    const Vec2 after = stickKey ? Vec2{} : Vec2{-0.3f, -0.3f};
    EXPECT_NEAR(w.joystick->Push().x, after.x, kTol) << SDL_GetKeyName(c.keys[0]);
    EXPECT_NEAR(w.joystick->Push().y, after.y, kTol) << SDL_GetKeyName(c.keys[0]);
  }
}

TEST(InputKeys, PressedAndReleasedLastOneFrame) {
  InputWorld w;
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_x));
  w.Frame();
  EXPECT_TRUE(w.input.KeyPressed(SDLK_x));
  EXPECT_TRUE(w.input.KeyHeld(SDLK_x));
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_x, true));  // auto-repeat
  w.Frame();
  EXPECT_FALSE(w.input.KeyPressed(SDLK_x));
  EXPECT_TRUE(w.input.KeyHeld(SDLK_x));
  w.Send(ev::Key(SDL_KEYUP, SDLK_x));
  w.Frame();
  EXPECT_TRUE(w.input.KeyReleased(SDLK_x));
  EXPECT_FALSE(w.input.KeyHeld(SDLK_x));
  // A frame with no new events ends the released state.
  w.Frame();
  EXPECT_FALSE(w.input.KeyReleased(SDLK_x));

  // Down and up inside one frame: pressed, released, and one frame of push.
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RIGHT));
  // Both edges arrive before the frame runs. If only the final key state were looked at, so quick
  // a tap would be lost.
  w.Send(ev::Key(SDL_KEYUP, SDLK_RIGHT));
  w.Frame();
  EXPECT_TRUE(w.input.KeyPressed(SDLK_RIGHT) && w.input.KeyReleased(SDLK_RIGHT));
  EXPECT_NEAR(w.joystick->Horizontal(), -1.0f, kTol);
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));
}

TEST(InputKeys, KeyShortcutPressesTheTopmostReachableButton) {
  InputWorld w;
  Button& pause = w.MakeButton("Pause", kButtonBox);
  // Key names are matched in any case: ESCAPE here and escape on the other button are the same
  // key.
  pause.key = "ESCAPE";
  GameObject& dialog = w.Rect("Dialog", {0, 0, 1920, 1080}, nullptr, 5);
  Button& close = w.MakeButton("Close", {0, 0, 10, 10}, &dialog);
  close.key = "escape";
  w.Bind(close, "Say");
  close.stringArg = "close";
  // While the dialog is hidden its button can't be reached, so Escape goes to Pause although Close
  // has the same key.
  dialog.SetActive(false);

  w.Send(ev::Key(SDL_KEYDOWN, SDLK_ESCAPE));
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"}) << "pressed as the key goes down";
  EXPECT_TRUE(pause.held);
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_ESCAPE, true));
  // The release ends the hold but makes no call; the call was made when the key went down.
  w.Send(ev::Key(SDL_KEYUP, SDLK_ESCAPE));
  w.Frame();
  EXPECT_FALSE(pause.held);
  EXPECT_EQ(w.Calls().size(), 1u) << "auto-repeat is no new press";

  dialog.SetActive(true);
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_ESCAPE));
  w.Send(ev::Key(SDL_KEYUP, SDLK_ESCAPE));
  w.Frame();
  // Only Close is called now. A key shared by several buttons presses the topmost one and does not
  // go on to those below it.
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Ping", "Say:close"}));
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RETURN));
  w.Frame();
  EXPECT_EQ(w.Calls().size(), 2u);
}

TEST(InputKeys, TheWindowsKeysAreNotPlay) {
  InputWorld w;
  // A play button bound to Enter (as the fighter's attack is) and, oddly, to F12.
  Button& play = w.MakeButton("Play", kButtonBox);
  play.key = "Return,F12";
  w.Frame();
  // Turned off by hand so that the check below can tell whether one of the window's keys switched
  // it on again.
  w.ui.SetFocusShown(false);  // the mouse was used last
  SDL_Event altEnter = ev::Key(SDL_KEYDOWN, SDLK_RETURN);
  altEnter.key.keysym.mod = KMOD_LALT;
  for (const SDL_Event& e : {altEnter, ev::Key(SDL_KEYDOWN, SDLK_F11), ev::Key(SDL_KEYDOWN, SDLK_F12)}) w.Send(e);
  w.Frame();
  EXPECT_TRUE(w.Calls().empty()) << "Alt+Enter toggles fullscreen and presses nothing";
  EXPECT_FALSE(w.ui.FocusShown()) << "a screenshot keeps the pointer's look";
  EXPECT_FALSE(w.input.KeyHeld(SDLK_F12));
  // Return went down with Alt above. It is let go first, so the next event is a fresh press
  // without Alt.
  w.Send(ev::Key(SDL_KEYUP, SDLK_RETURN));
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RETURN));
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"}) << "Enter alone presses the focused button";
  EXPECT_TRUE(w.ui.FocusShown());
}

TEST(InputKeys, AKeyOrStickHeldFromPlayDoesNotWalkTheFocusOfAPanelThatComesUp) {
  InputWorld w;
  GameObject& end = w.Rect("End", {0, 0, 1920, 1080}, nullptr, 10);
  end.AddComponent<Panel>().modal = true;
  Button& retry = w.MakeButton("Retry", {300, 600, 200, 100}, &end);
  Button& menu = w.MakeButton("Menu", {600, 600, 200, 100}, &end);
  Button& shop = w.MakeButton("Shop", {900, 600, 200, 100}, &end);
  for (Button* b : {&retry, &menu, &shop}) b->Object().AddComponent<Image>();
  retry.defaultFocus = true;
  // The panel starts hidden, so the arrow and the stick are already held in play before there is a
  // focus to move.
  end.SetActive(false);

  // Running right, with the keys and with the stick, as the level ends.
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RIGHT));
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  w.Frame();
  end.SetActive(true);
  w.Frame();
  // The steps below count from Retry, so the test stops here if the panel did not give it the
  // focus.
  ASSERT_EQ(w.ui.Focused(w.world), &retry);
  // Auto-repeat normally walks the focus, but these repeats belong to a press made before the
  // panel came up. Counting them would take the focus off Retry.
  for (int i = 0; i < 3; ++i) w.Send(ev::Key(SDL_KEYDOWN, SDLK_RIGHT, true));
  // A slightly different value makes a new axis event while the stick is still pushed right, and
  // that must not pass for a new push.
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32000));
  w.Frame();
  EXPECT_EQ(w.ui.Focused(w.world), &retry) << "the held arrow and stick ran; they do not choose";

  // Let go and press again: now the arrow chooses, and walks on while held.
  w.Send(ev::Key(SDL_KEYUP, SDLK_RIGHT));
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RIGHT));
  w.Frame();
  EXPECT_EQ(w.ui.Focused(w.world), &menu);
  // This repeat follows a press made with the panel up, so it moves the focus one step further,
  // from Menu to Shop.
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RIGHT, true));
  w.Frame();
  EXPECT_EQ(w.ui.Focused(w.world), &shop);
  // And the stick, once it has come back.
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 0));
  // The 0 just before frees the stick even though both events fall in one frame. This push to the
  // left then moves the focus back from Shop to Menu.
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, -32767));
  w.Frame();
  EXPECT_EQ(w.ui.Focused(w.world), &menu);
}

TEST(InputGamepad, LeftStickAndDpadPushTheJoystick) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    float horizontal, vertical;
  };
  // The half-left row expects 0.5 from 0.575 of the stick's travel, which fits a dead zone of 0.15
  // with the rest stretched to 0..1: (0.575 - 0.15) / 0.85 = 0.5. In the last row two gamepads
  // disagree, and the larger push is taken whole, not added to the other.
  const Case cases[] = {
      {"stick right", {ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767)}, -1, 0},
      {"stick up", {ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768)}, 0, -1},
      {"stick half left", {ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(-0.575f * 32767))}, 0.5f, 0},
      {"right stick ignored", {ev::Axis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767)}, 0, 0},
      {"d-pad right", {ev::PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)}, -1, 0},
      {"d-pad down", {ev::PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)}, 0, 1},
      {"two pads, the stronger wins",
       {ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 16000), ev::Axis(4, SDL_CONTROLLER_AXIS_LEFTX, -32767)}, 1, 0},
  };
  for (const Case& c : cases) {
    InputWorld w;
    // No event announces a gamepad; its first button or axis event is enough for it to count.
    for (const SDL_Event& e : c.events) w.Send(e);
    w.Frame();
    EXPECT_NEAR(w.joystick->Horizontal(), c.horizontal, kTol) << c.name;
    EXPECT_NEAR(w.joystick->Vertical(), c.vertical, kTol) << c.name;
  }
}

TEST(InputGamepad, DriftInsideTheDeadZoneDoesNotTakeTheJoystick) {
  InputWorld w;
  // Stick returns an error text, so empty means the scripted push was set.
  ASSERT_TRUE(input::scenario::Stick(w.world, 0.4f, 0).empty());
  // 3000 of 32767 is about 0.09 and the -2500 below about 0.08, both too small to count as a push,
  // so the scripted 0.4 stays.
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 3000));
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTY, -2500));
  w.Frame();
  EXPECT_NEAR(w.joystick->Horizontal(), 0.4f, kTol) << "a resting stick is no source";
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  w.Frame();
  // The same 3000 now has an effect, because the stick was driving the joystick a frame ago.
  // Letting go centres it and does not bring back the scripted 0.4.
  w.Send(ev::Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 3000));
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0})) << "let go into the dead zone: centred";
}

TEST(InputGamepad, PadButtonShortcutAndUnplugReleaseEverything) {
  InputWorld w;
  Button& jump = w.MakeButton("Jump", kButtonBox);
  jump.gamepad = "A";
  Button& menu = w.MakeButton("Menu", {0, 0, 10, 10});
  menu.gamepad = "start";
  w.Bind(menu, "Say");
  menu.stringArg = "menu";
  w.Send(ev::PadButton(7, SDL_CONTROLLER_BUTTON_A, true));
  w.Send(ev::Axis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});
  EXPECT_TRUE(jump.held);
  EXPECT_EQ(w.input.GamepadCount(), 1u);
  EXPECT_NEAR(w.joystick->Horizontal(), -1.0f, kTol);

  // The gamepad goes away with A down and the stick pushed, and no release events follow. The
  // removal itself must let go of the button and the joystick, or both would stay stuck.
  w.Send(ev::PadRemoved(7));
  w.Frame();
  EXPECT_FALSE(jump.held);
  EXPECT_EQ(w.input.GamepadCount(), 0u);
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));

  w.Send(ev::PadButton(8, SDL_CONTROLLER_BUTTON_START, true));
  w.Send(ev::PadButton(8, SDL_CONTROLLER_BUTTON_START, false));
  // B is bound to no button here, so it adds no call; the only new one comes from Start on a
  // gamepad not seen before.
  w.Send(ev::PadButton(8, SDL_CONTROLLER_BUTTON_B, true));
  w.Frame();
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Ping", "Say:menu"}));
}

TEST(InputSources, TheStrongestSourceDrivesTheJoystick) {
  InputWorld w;
  w.Send(ev::Finger(SDL_FINGERDOWN, 1, kStickCentre));
  w.Send(ev::Finger(SDL_FINGERMOTION, 1, kStickCentre + Vec2{-30, 0}));
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_RIGHT));
  w.Frame();
  // The finger gives +0.3 and the key -1. The larger push wins outright; a sum would read -0.7.
  EXPECT_NEAR(w.joystick->Horizontal(), -1.0f, kTol) << "the full key push beats a small drag";
  w.Send(ev::Key(SDL_KEYUP, SDLK_RIGHT));
  w.Frame();
  // The finger sent nothing new, so its push was remembered while the key was winning.
  EXPECT_NEAR(w.joystick->Horizontal(), 0.3f, kTol) << "the finger still holds it";
  w.Send(ev::Axis(2, SDL_CONTROLLER_AXIS_LEFTY, 32767));
  w.Frame();
  EXPECT_NEAR(w.joystick->Vertical(), 1.0f, kTol);
  // The winner supplies both axes. Choosing axis by axis would have kept the finger's 0.3 here.
  EXPECT_NEAR(w.joystick->Horizontal(), 0.0f, kTol);
}

TEST(InputScenario, StickAndKeyCommands) {
  InputWorld w;
  Button& jump = w.MakeButton("Jump", kButtonBox);
  jump.key = "space";
  using Words = std::vector<std::string>;
  EXPECT_TRUE(input::scenario::Run(w.world, {"stick", "-0.6", "0.8"}).ok());
  w.Frame();
  EXPECT_NEAR(w.joystick->Horizontal(), -0.6f, kTol) << "a scripted hold outlasts frames without input";
  EXPECT_NEAR(w.joystick->Vertical(), 0.8f, kTol);
  EXPECT_TRUE(input::scenario::Run(w.world, {"stick", "0", "0"}).ok());
  // Read without a Frame in between: the stick command sets the axes at once, while the key
  // commands below are checked after a frame.
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));

  EXPECT_TRUE(input::scenario::Run(w.world, {"key", "Space", "tap"}).ok());
  EXPECT_TRUE(input::scenario::Run(w.world, {"key", "d", "down"}).ok());
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});
  EXPECT_NEAR(w.joystick->Horizontal(), -1.0f, kTol);
  // Key names in commands are read in any case too, so D lets go of the key that d pressed.
  EXPECT_TRUE(input::scenario::Run(w.world, {"key", "D", "up"}).ok());
  w.Frame();
  EXPECT_EQ(w.joystick->Push(), (Vec2{0, 0}));

  using Kind = ui::scenario::Outcome::Kind;
  struct Case {
    Words words;
    Kind kind;
    const char* message;
  };
  // Malformed covers words that can't be understood or are out of range. Each message here is only
  // a part of the full text, which is searched for it.
  const Case cases[] = {
      {{"stick", "1.5", "0"}, Kind::Malformed, "outside -1..1"},
      {{"stick", "left", "0"}, Kind::Malformed, "'left' is not a number"},
      {{"stick", "0"}, Kind::Malformed, "stick: wrong number of words"},
      {{"key", "Hyperdrive", "tap"}, Kind::Malformed, "unknown key name 'Hyperdrive'"},
      {{"key", "space", "hold"}, Kind::Malformed, "down, up or tap"},
  };
  for (const Case& c : cases) {
    const auto outcome = input::scenario::Run(w.world, c.words);
    EXPECT_EQ(outcome.kind, c.kind) << c.message;
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
  }
  w.joystick->Object().SetActive(false);
  // The words are fine, but with its object inactive there is no joystick to push, so the outcome
  // is Aborted and not Malformed.
  EXPECT_EQ(input::scenario::Run(w.world, {"stick", "0", "1"}).kind, Kind::Aborted);
}

}  // namespace
}  // namespace sf::test

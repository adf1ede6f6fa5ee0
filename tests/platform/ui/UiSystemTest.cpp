/*
 * Follows a press from the pointer to the bound operation: which button a point hits, when a down
 * and an up make a press, and how queued presses run. Each test builds its own UiWorld, sends
 * pointer events or calls QueuePress, then runs a frame, because nothing queued runs before that.
 * The held flag shows the state between events, Calls what ran afterwards. Whether a button can be
 * reached is asked again when its press runs, so a change made in between can still drop it.
 */
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiScenario.h"

namespace sf::test {
namespace {

// Spans x from 100 to 300 and y from 100 to 200, so kInside hits it and kOutside misses it on both
// axes.
constexpr ScreenRect kBox{100, 100, 200, 100};
constexpr Vec2 kInside{150, 150};
constexpr Vec2 kOutside{500, 500};

TEST(UiSystem, TapInsideQueuesAPressThatRunsInTheButtonStep) {
  UiWorld w;
  Button& b = w.MakeButton("B", kBox);
  EXPECT_TRUE(w.ui.PointerDown(w.world, 0, kInside));
  EXPECT_TRUE(b.held);
  w.ui.PointerUp(w.world, 0, kInside);
  EXPECT_FALSE(b.held);
  EXPECT_TRUE(w.Calls().empty()) << "a press waits for the button step";
  w.world.Frame(kFrame);
  // The button step comes before the frame's updates.
  EXPECT_EQ(w.target->calls, (std::vector<std::string>{"Ping", "update"}));
}

TEST(UiSystem, APressNeedsDownAndUpInsideTheSameButton) {
  struct Case {
    const char* name;
    Vec2 down, move, up;
    bool pressed;
    bool heldAfterMove;
  };
  // The point (290, 190) is still within kBox, so sliding back in restores the press although held
  // was false in between. A pointer that went down outside never picks up a button by moving onto
  // it.
  const Case cases[] = {
      {"tap", kInside, kInside, kInside, true, true},
      {"slide out and release", kInside, kOutside, kOutside, false, false},
      {"slide out and back", kInside, kOutside, {290, 190}, true, false},
      {"down outside, up inside", kOutside, kInside, kInside, false, false},
  };
  for (const Case& c : cases) {
    UiWorld w;
    Button& b = w.MakeButton("B", kBox);
    // The three events must share one id, since the system keeps track of each pointer separately.
    w.ui.PointerDown(w.world, 3, c.down);
    w.ui.PointerMove(w.world, 3, c.move);
    EXPECT_EQ(b.held, c.heldAfterMove) << c.name;
    w.ui.PointerUp(w.world, 3, c.up);
    w.world.Frame(kFrame);
    EXPECT_EQ(w.Calls().size(), c.pressed ? 1u : 0u) << c.name;
  }
}

TEST(UiSystem, OnlyAReachableButtonTakesAPress) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and get the world and the
    // button as arguments.
    void (*spoil)(UiWorld&, Button&);
  };
  // The dialog in the last row covers only (0, 0) to (50, 50), far from the tap at (150, 150), and
  // still blocks it: a modal panel shuts off what lies under it in drawing order, not just the
  // area it covers.
  const Case cases[] = {
      {"inactive itself", [](UiWorld&, Button& b) { b.Object().SetActive(false); }},
      {"hidden with its panel", [](UiWorld&, Button& b) { b.Object().Parent()->SetActive(false); }},
      {"not interactable", [](UiWorld&, Button& b) { b.interactable = false; }},
      {"component switched off", [](UiWorld&, Button& b) { b.SetEnabled(false); }},
      {"under a shown modal panel",
       [](UiWorld& w, Button&) { w.Rect("Dialog", {0, 0, 50, 50}, nullptr, 0).AddComponent<Panel>().modal = true; }},
  };
  for (const Case& c : cases) {
    UiWorld w;
    // Sits at the origin, so kBox, which is relative to its parent, means the same screen pixels
    // as without one.
    GameObject& panel = w.Rect("Hud", {0, 0, 1920, 1080});
    Button& b = w.MakeButton("B", kBox, &panel);
    c.spoil(w, b);
    EXPECT_FALSE(ui::CanTakePress(b)) << c.name;
    EXPECT_FALSE(w.ui.PointerDown(w.world, 0, kInside)) << c.name;
    EXPECT_FALSE(b.held) << c.name;
    w.ui.PointerUp(w.world, 0, kInside);
    // The scripted press obeys the same rule as a tap and returns the reason for its refusal, so
    // an empty text would mean it was accepted.
    EXPECT_FALSE(ui::scenario::Press(w.world, "Hud/B", std::nullopt).empty()) << c.name;
    w.ui.QueuePress(b);  // a shortcut queued anyway is dropped when it runs
    w.world.Frame(kFrame);
    EXPECT_TRUE(w.Calls().empty()) << c.name;
  }
}

TEST(UiSystem, ModalPanelBlocksOnlyWhatIsDrawnUnderIt) {
  UiWorld w;
  Button& under = w.MakeButton("Under", kBox, nullptr, 0);
  GameObject& dialog = w.Rect("Dialog", {0, 0, 1920, 1080}, nullptr, 5);
  dialog.AddComponent<Panel>().modal = true;
  // Its own order is 0, below the dialog's 5, yet it stays usable: as a child it is drawn with the
  // dialog and not under it.
  Button& inside = w.MakeButton("Inside", {400, 100, 100, 100}, &dialog);
  Button& above = w.MakeButton("Above", {600, 100, 100, 100}, nullptr, 9);
  w.Bind(inside, "Add");
  inside.intArg = 1;
  w.Bind(above, "Add");
  above.intArg = 2;

  EXPECT_FALSE(ui::CanTakePress(under));
  EXPECT_EQ(ui::CoveringModal(under.Object()), &dialog);
  EXPECT_TRUE(ui::CanTakePress(inside));
  EXPECT_TRUE(ui::CanTakePress(above));
  w.Tap(kInside);
  w.Tap({450, 150});
  w.Tap({650, 150});
  w.world.Frame(kFrame);
  // No "Ping" appears, so the tap at kInside was swallowed although Under lies at that point.
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Add:1", "Add:2"}));

  // Two separate ways lift the block: hiding the dialog, or leaving it shown with modal cleared.
  dialog.SetActive(false);
  EXPECT_TRUE(ui::CanTakePress(under));
  dialog.SetActive(true);
  dialog.GetComponent<Panel>()->modal = false;
  EXPECT_TRUE(ui::CanTakePress(under));
}

TEST(UiSystem, TopmostButtonTakesAnOverlappingTap) {
  UiWorld w;
  GameObject& root = w.Rect("Root", {0, 0, 1920, 1080});
  Button& low = w.MakeButton("Low", kBox, &root, 3);
  Button& high = w.MakeButton("High", kBox, &root, 4);
  Button& later = w.MakeButton("Later", kBox, &root, 3);
  w.Bind(low, "Say");
  low.stringArg = "low";
  w.Bind(high, "Say");
  high.stringArg = "high";
  w.Bind(later, "Say");
  later.stringArg = "later";
  EXPECT_EQ(ui::ButtonAt(w.world, kInside), &high);
  // A button that cannot take a press is passed over, so the tap falls through to the next one.
  // Low and Later tie at order 3, and the one created last wins.
  high.interactable = false;
  EXPECT_EQ(ui::ButtonAt(w.world, kInside), &later) << "same order: the later sibling draws on top";
  EXPECT_EQ(ui::ButtonAt(w.world, kOutside), nullptr);
}

TEST(UiSystem, PressesRunOneAtATimeInTheOrderMade) {
  UiWorld w;
  GameObject& panel = w.Rect("Panel", {0, 0, 1920, 1080});
  Button& a = w.MakeButton("A", {0, 0, 100, 100});
  Button& close = w.MakeButton("Close", {200, 0, 100, 100});
  Button& inPanel = w.MakeButton("InPanel", {400, 0, 100, 100}, &panel);
  w.Bind(a, "Add");
  a.intArg = 1;
  w.Bind(close, "Add");
  close.intArg = 2;
  // Running this press hides the panel before the InPanel press gets its turn.
  close.hide = {&panel};
  w.Bind(inPanel, "Add");
  inPanel.intArg = 3;

  w.ui.QueuePress(a);
  w.ui.QueuePress(close);
  w.ui.QueuePress(inPanel);  // unreachable once Close has run
  // A second press of the same button is kept, not merged with the first, and its value 9 replaces
  // intArg for this press alone.
  w.ui.QueuePress(a, Value{9});
  EXPECT_EQ(w.ui.PendingPresses(), 4u);
  w.world.Frame(kFrame);
  // Add:3 is absent because each press is tested just before it runs, not when it is queued. The
  // drop does not stop the presses behind it.
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Add:1", "Add:2", "Add:9"}));
  EXPECT_EQ(w.ui.PendingPresses(), 0u);
  EXPECT_TRUE(LogMentions("InPanel"));
}

TEST(UiSystem, TwoPointersWorkTwoButtonsIndependently) {
  UiWorld w;
  Button& left = w.MakeButton("Left", {0, 0, 100, 100});
  Button& right = w.MakeButton("Right", {200, 0, 100, 100});
  w.Bind(left, "Say");
  left.stringArg = "left";
  w.Bind(right, "Say");
  right.stringArg = "right";
  w.ui.PointerDown(w.world, 1, {50, 50});
  w.ui.PointerDown(w.world, 2, {250, 50});
  EXPECT_TRUE(left.held && right.held);
  w.ui.PointerUp(w.world, 2, {250, 50});
  EXPECT_TRUE(left.held);
  EXPECT_FALSE(right.held);
  w.ui.PointerUp(w.world, 1, {50, 50});
  w.world.Frame(kFrame);
  // The order follows the releases, not the downs: pointer 2 let go first, so "right" leads.
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Say:right", "Say:left"}));
}

TEST(UiSystem, DestroyedButtonDropsItsPointerAndPress) {
  UiWorld w;
  Button& b = w.MakeButton("B", kBox);
  w.ui.PointerDown(w.world, 0, kInside);
  // The button is now both held by pointer 0 and waiting in the queue, so both references have to
  // be dropped when it goes.
  w.ui.QueuePress(b);
  w.world.Destroy(b.Object());
  w.world.Frame(kFrame);  // frees the object
  // The reference b is dead from the frame above onwards; the release has to cope without reaching
  // the old button.
  w.ui.PointerUp(w.world, 0, kInside);
  EXPECT_FALSE(w.ui.Captures(0));
  // A second frame would run anything the late release had queued.
  w.world.Frame(kFrame);
  EXPECT_TRUE(w.Calls().empty());
}

}  // namespace
}  // namespace sf::test

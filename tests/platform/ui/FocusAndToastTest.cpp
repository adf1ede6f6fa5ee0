/*
 * Plays keyboard focus and toast notes through a small UI world, one frame at a time.
 * FocusableButtons lists the reachable buttons in screen order, and StepFocus picks the next one
 * from such a list without touching any state. The `ui` object of the world keeps the current
 * focus: Navigate and SetFocus move it, while panels that open or close and buttons that vanish
 * are followed by a Frame before the focus is read again. Toasts are queued without naming a world
 * and turn into objects when a frame runs.
 */
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Toast.h"

namespace sf::test {
namespace {

// Names instead of pointers, so that a failed comparison prints something readable.
std::vector<std::string> Names(const std::vector<Button*>& buttons) {
  std::vector<std::string> names;
  for (const Button* b : buttons) names.push_back(b->Object().Name());
  return names;
}

/// A button that draws a picture, as every control the focus walks to does.
Button& Visible(Button& b) {
  b.Object().AddComponent<Image>();
  return b;
}

// A 3x2 grid, made in a scrambled order, with one button a little off its row.
//   A  B  C
//   D     E
struct Grid {
  explicit Grid(UiWorld& w) {
    e = &Visible(w.MakeButton("E", {700, 400, 200, 100}));
    b = &Visible(w.MakeButton("B", {400, 115, 200, 100}));  // 15 px lower than its row
    d = &Visible(w.MakeButton("D", {100, 400, 200, 100}));
    a = &Visible(w.MakeButton("A", {100, 100, 200, 100}));
    c = &Visible(w.MakeButton("C", {700, 100, 200, 100}));
  }
  Button *a, *b, *c, *d, *e;
};

TEST(Focus, ButtonsComeInScreenOrderAndOnlyReachableOnes) {
  UiWorld w;
  Grid g(w);
  // Sorted by y alone, B (115) would come after C (100). The expected order needs the 15 px taken
  // as the same row, then x decides.
  EXPECT_EQ(Names(ui::FocusableButtons(w.world)), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // Two separate ways to be out of reach: B is still there but not interactable, D's whole object
  // is inactive.
  g.b->interactable = false;
  g.d->Object().SetActive(false);
  EXPECT_EQ(Names(ui::FocusableButtons(w.world)), (std::vector<std::string>{"A", "C", "E"}));
  // A button that draws nothing (a secret spot) is not walked to; one whose look is
  // a labelled child is.
  w.MakeButton("Secret", {1000, 100, 200, 100});
  Button& labelled = w.MakeButton("Labelled", {1300, 100, 200, 100});
  w.Rect("Text", {0, 0, 200, 100}, &labelled.Object()).AddComponent<Label>().text = "Go";
  // Labelled sits at y 100 and x 1300, so it joins the end of the top row, ahead of E at y 400.
  EXPECT_EQ(Names(ui::FocusableButtons(w.world)), (std::vector<std::string>{"A", "C", "Labelled", "E"}));
}

TEST(Focus, MovesByDirectionAndWalksTheOrderWithTab) {
  UiWorld w;
  Grid g(w);
  const std::vector<Button*> all = ui::FocusableButtons(w.world);
  struct Case {
    Button* from;
    ui::NavMove move;
    Button* to;
  };
  // Arrows stop at the edge (Right from C stays on C), while Next and Previous go round (E to A, A
  // to E) and cross rows (C to D). Down from B is a tie: its centre is at x 500, those of D and E
  // at 200 and 800, both 300 away, and D, the earlier in the list, is expected.
  const Case cases[] = {
      {g.a, ui::NavMove::Right, g.b}, {g.b, ui::NavMove::Right, g.c}, {g.c, ui::NavMove::Right, g.c},
      {g.a, ui::NavMove::Down, g.d},  {g.c, ui::NavMove::Down, g.e},  {g.d, ui::NavMove::Right, g.e},
      {g.e, ui::NavMove::Up, g.c},    {g.d, ui::NavMove::Up, g.a},    {g.a, ui::NavMove::Up, g.a},
      {g.b, ui::NavMove::Down, g.d},  // nothing straight below: the nearest that way
      {g.c, ui::NavMove::Next, g.d},  {g.e, ui::NavMove::Next, g.a},  {g.a, ui::NavMove::Previous, g.e},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::StepFocus(all, c.from, c.move), c.to)
        << c.from->Object().Name() << " " << static_cast<int>(c.move);
  EXPECT_EQ(ui::StepFocus(all, nullptr, ui::NavMove::Down), g.a) << "no focus yet: the first button";
  // With no button to go to the answer is null, so a caller must be ready for it.
  EXPECT_EQ(ui::StepFocus({}, nullptr, ui::NavMove::Down), nullptr);
}

// The focus is remembered separately for the buttons below and for the panel. Below it goes from E
// up to C, in the dialog from Yes left to No; closing gives C and reopening gives No, although the
// defaults are E and Yes.
TEST(Focus, APanelOverTheButtonsTakesTheFocusAndGivesItBackOnClose) {
  UiWorld w;
  Grid g(w);
  g.e->defaultFocus = true;
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), g.e) << "the default button first";
  w.ui.Navigate(w.world, ui::NavMove::Up);
  EXPECT_EQ(w.ui.Focused(w.world), g.c);
  EXPECT_TRUE(g.c->focused);
  EXPECT_FALSE(g.e->focused);

  GameObject& dialog = w.Rect("Dialog", {0, 0, 1920, 1080}, nullptr, 10);
  dialog.AddComponent<Panel>().modal = true;
  Button& no = Visible(w.MakeButton("No", {300, 600, 200, 100}, &dialog));
  Button& yes = Visible(w.MakeButton("Yes", {600, 600, 200, 100}, &dialog));
  yes.defaultFocus = true;
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), &yes) << "the panel's own default";
  w.ui.Navigate(w.world, ui::NavMove::Left);
  EXPECT_EQ(w.ui.Focused(w.world), &no);
  // Pressing No records a single call, looked for only after another frame has run.
  EXPECT_TRUE(w.ui.PressFocused(w.world));
  w.world.Frame(kFrame);
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Ping"}));

  dialog.SetActive(false);
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), g.c) << "back where it was before the panel";
  dialog.SetActive(true);
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), &no) << "and the panel remembers its own";

  // `focused` on a button is just the visible mark, whereas Focused() is the real position. Hiding
  // the mark must not lose the position, or the next key would start over.
  w.ui.SetFocusShown(false);
  w.world.Frame(kFrame);
  EXPECT_FALSE(no.focused) << "hidden after the mouse, kept for the keys";
  EXPECT_EQ(w.ui.Focused(w.world), &no);
}

TEST(Focus, APanelUpFromTheStartGivesTheFocusToItsOpenerOnClose) {
  UiWorld w;
  Grid g(w);
  // A is made the default so that a fall back to the default can be told from the expected return
  // to E.
  g.a->defaultFocus = true;
  GameObject& holder = w.Rect("Holder", {0, 0, 1920, 1080}, nullptr, 10);
  GameObject& lobby = w.Rect("Lobby", {0, 0, 1920, 1080}, &holder);
  lobby.AddComponent<Panel>().modal = true;
  Button& fight = Visible(w.MakeButton("Fight", {600, 600, 200, 100}, &lobby));
  // The modal panel is on the lobby but E names its parent, so finding the opener must also look
  // at the objects above the panel.
  g.e->show.push_back(&holder);  // E opens the lobby (through the object holding it)
  w.world.Frame(kFrame);          // the lobby is up as the scene starts
  EXPECT_EQ(w.ui.Focused(w.world), &fight);
  holder.SetActive(false);
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), g.e) << "back on the button that opens it, not the default";
  // Once something was focused under it, that is where the focus comes back.
  w.ui.SetFocus(*g.b);
  holder.SetActive(true);
  w.world.Frame(kFrame);
  holder.SetActive(false);
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), g.b);
}

TEST(Focus, AFocusedButtonThatGoesAwayHandsTheFocusOn) {
  UiWorld w;
  Grid g(w);
  w.world.Frame(kFrame);
  w.ui.SetFocus(*g.b);
  // B goes inactive while it holds the focus, and one frame must move the focus to a button that
  // can still be reached. A is the first of those in screen order.
  g.b->Object().SetActive(false);
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), g.a);
  // The point lies inside E, which spans x 700 to 900 and y 400 to 500.
  w.Tap({750, 450});
  w.world.Frame(kFrame);
  EXPECT_EQ(w.ui.Focused(w.world), g.e) << "a tap moves the focus to what it pressed";
}

TEST(Toast, QueuedNotesShowAtTheButtonStepStackAndLastInRealTime) {
  UiWorld w;
  ui::RegisterComponents();
  // ShowToast takes no world, so the notes wait in a queue outside it until the next frame picks
  // them up.
  ui::ShowToast("Not enough coins", ui::ToastKind::Problem);
  ui::ShowToast("Saved");
  EXPECT_TRUE(ui::ToastTexts(w.world).empty()) << "nothing before the frame";
  w.world.Frame(kFrame);
  EXPECT_EQ(ui::ToastTexts(w.world), (std::vector<std::string>{"Not enough coins", "Saved"}));
  w.world.Frame(kFrame);
  std::vector<const UiRect*> rects;
  for (const auto& o : w.world.Objects())
    if (!o->IsDestroyed() && o->Name() == "Toast") rects.push_back(o->GetComponent<UiRect>());
  ASSERT_EQ(rects.size(), 2u);
  // Relies on Objects() giving the older toast first; y grows downwards, so the larger offset is
  // the lower note.
  EXPECT_LT(rects[0]->offset.y, rects[1]->offset.y) << "the newer one below";

  // The first "Saved" is still up, so the repeat must leave two notes rather than three.
  ui::ShowToast("Saved");
  w.world.Frame(kFrame);
  EXPECT_EQ(ui::ToastTexts(w.world).size(), 2u) << "the same note is not shown twice";

  w.world.Time().timeScale = 0.0f;  // a paused game still lets notes go
  // Counts 60 frames to the second, with 5 more as a margin for rounding: a toast time of 2
  // seconds would give 125 frames. With timeScale at 0 scaled time stands still, so the notes can
  // only run out on unscaled time.
  for (int i = 0; i < static_cast<int>(ui::kToastSeconds * 60) + 5; ++i) w.world.Frame(kFrame);
  EXPECT_TRUE(ui::ToastTexts(w.world).empty());
}

}  // namespace
}  // namespace sf::test

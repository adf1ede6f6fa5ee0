// The player's bindings of the play buttons: what a rebinding may take, what makes a
// settings file unplayable, the names hints show, and buttons pressed by whatever their
// action is bound to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "input/InputFixtures.h"
#include "platform/input/ActionBindings.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputHint.h"
#include "platform/settings/Settings.h"

namespace sf::test {
namespace {

using settings::Settings;

// Every row is asked against the same untouched defaults, so rows don't affect one another and
// their order is free. An empty answer means the name may be bound. Anything else is the full
// sentence shown to the player, compared letter for letter and repeating the name as it was typed
// (d stays d).
TEST(BindingRefusal, RefusesKeysOfOtherActionsAndOfTheMenusOnly) {
  const Settings s = Settings::Defaults();
  struct Case {
    bool gamepad;
    const char* action;
    const char* name;
    const char* refusal;  // "" = taken
  };
  const Case cases[] = {
      {false, "jump", "K", ""},
      {false, "jump", "k", ""},
      {false, "jump", "Space", ""},           // its own key
      {false, "jump", "d", "d already moves right"},  // names compare as keys
      {false, "left", "J", "J already attacks"},
      {false, "down", "Space", "Space is kept for the menus"},  // never a direction's, whoever has it
      {false, "attack", "Escape", "Escape is kept for the menus"},
      {false, "jump", "Return", "Return already attacks"},
      {false, "left", "Tab", "Tab is kept for the menus"},
      {false, "jump", "F11", "F11 is kept for the menus"},
      {false, "pause", "P", ""},
      {false, "pause", "Escape", ""},
      {false, "up", "NoSuchKey", "NoSuchKey is not a key"},
      {true, "jump", "y", ""},
      {true, "jump", "x", "x already attacks"},
      {true, "left", "a", "a is kept for the menus"},
      {true, "attack", "a", "a already jumps"},
      {true, "attack", "b", "b is kept for the menus"},
      {true, "pause", "back", "back is kept for the menus"},
      {true, "jump", "start", "start already pauses"},
      {true, "jump", "dpup", "dpup already moves up"},
      {true, "jump", "nonsense", "nonsense is not a gamepad button"},
  };
  // The gamepad flag picks the map and is also passed along, so the two must match: it decides
  // whether a name is read as a key or as a gamepad button.
  for (const Case& c : cases)
    EXPECT_EQ(input::BindingRefusal(c.gamepad ? s.gamepad : s.keys, c.gamepad, c.action, c.name), c.refusal)
        << c.action << " <- " << c.name;

  // The menus' press keys may work a play button, never a direction.
  Settings freed = s;
  // By default Space and the gamepad's a jump, and Return attacks. Moving those actions away
  // leaves the three names without an owner, so a refusal below can only come from the menu rule
  // and not from a clash.
  freed.keys["jump"] = {"K"};
  freed.keys["attack"] = {"L"};
  freed.gamepad["jump"] = {"y"};
  EXPECT_EQ(input::BindingRefusal(freed.keys, false, "attack", "Space"), "");
  EXPECT_EQ(input::BindingRefusal(freed.keys, false, "left", "Space"), "Space is kept for the menus");
  EXPECT_EQ(input::BindingRefusal(freed.keys, false, "left", "Return"), "Return is kept for the menus");
  // The table above refuses this same pair with "a already jumps". With jump on y the clash is
  // gone, and attack, unlike a direction, may share a with the menus.
  EXPECT_EQ(input::BindingRefusal(freed.gamepad, true, "attack", "a"), "");
  EXPECT_EQ(input::BindingRefusal(freed.gamepad, true, "right", "a"), "a is kept for the menus");
}

// A problem reads as the map, a dot, the action, then the same sentence BindingRefusal gives. An
// empty string means the settings can be played.
TEST(BindingsProblem, NamesTheFirstUnplayableBindingAndWhereItIs) {
  EXPECT_EQ(input::BindingsProblem(Settings::Defaults()), "");
  struct Case {
    std::function<void(Settings&)> change;
    const char* problem;
  };
  // The problem is reported at the action where the check trips, which need not be the one
  // changed. Giving start to up is reported under gamepad.pause, because pause still has its
  // default start and up already holds it. With several names on one action, the first bad one is
  // named: Pause passes and F12 is reported.
  const Case cases[] = {
      {[](Settings& s) { s.keys["jump"] = {"D"}; }, "keys.jump: D already moves right"},
      {[](Settings& s) { s.keys["left"] = {"Tab"}; }, "keys.left: Tab is kept for the menus"},
      {[](Settings& s) { s.keys["pause"] = {"Pause", "F12"}; }, "keys.pause: F12 is kept for the menus"},
      {[](Settings& s) { s.keys["attack"] = {"Hyperspace"}; }, "keys.attack: Hyperspace is not a key"},
      {[](Settings& s) { s.gamepad["up"] = {"start"}; }, "gamepad.pause: start already moves up"},
      {[](Settings& s) { s.gamepad["jump"] = {"b"}; }, "gamepad.jump: b is kept for the menus"},
      {[](Settings& s) { s.keys["jump"] = {}; }, ""},               // the on-screen button still jumps
      {[](Settings& s) { s.keys["dance"] = {"Tab"}; }, ""},         // not an action: ignored when read
      {[](Settings& s) { s.keys["jump"] = {"K", "k"}; }, ""},       // one key twice on one action
  };
  for (const Case& c : cases) {
    // Each row starts from fresh defaults, so one row's broken binding cannot show up as the next
    // row's problem.
    Settings s = Settings::Defaults();
    c.change(s);
    EXPECT_EQ(input::BindingsProblem(s), c.problem);
  }
}

// The defaults exist twice, as names in the settings and as codes in InputBindings. Changing one
// without the other fails here, with the action's name in the message.
TEST(ActionBindings, TheDefaultsAgreeEverywhere) {
  std::vector<std::string> unknown;
  const Settings s = Settings::Defaults();
  const input::InputBindings fromSettings = input::BindingsFromNames(s.keys, s.gamepad, unknown);
  const input::InputBindings defaults = input::InputBindings::Defaults();
  // A default name that can't be read would land in this list, so it must stay empty.
  EXPECT_TRUE(unknown.empty());
  for (const std::string_view action : input::kBindableActions) {
    // The order of an action's bindings doesn't matter here. The list is taken by value, so
    // sorting works on a copy.
    auto sorted = [](auto v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_EQ(sorted(fromSettings.KeysOf(action)), sorted(defaults.KeysOf(action))) << action;
    EXPECT_EQ(sorted(fromSettings.PadButtonsOf(action)), sorted(defaults.PadButtonsOf(action))) << action;
    // Two empty lists would pass the comparisons above, so each action must also have at least one
    // default key and one gamepad button.
    EXPECT_FALSE(defaults.KeysOf(action).empty()) << action;
    EXPECT_FALSE(defaults.PadButtonsOf(action).empty()) << action;
  }
}

TEST(ActionBindings, ShownNamesAreThePlayersWords) {
  const std::pair<bool, const char*> names[] = {{false, "Escape"}, {false, "return"}, {false, "space"},
                                                {false, "w"},      {true, "a"},        {true, "start"},
                                                {true, "dpleft"},  {true, "leftshoulder"}};
  // Matched with names by position, so a new entry needs its partner at the same index. Names are
  // read in any case: return is shown as Enter.
  const char* shown[] = {"Esc", "Enter", "Space", "W", "A", "Start", "D-pad left", "LB"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(input::ShownName(names[i].first, names[i].second), shown[i]) << names[i].second;
}

TEST(ActionBindings, AButtonIsPressedByWhatItsActionIsBoundTo) {
  InputWorld w;
  Button& jump = w.MakeButton("Jump", {1500, 100, 200, 100});
  // One button may serve several actions, separated by commas. Space and A reach it through jump,
  // W through up, which gives three presses within a single frame.
  jump.actions = "jump,up";
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_SPACE));
  w.Send(ev::Key(SDL_KEYUP, SDLK_SPACE));
  w.Send(ev::Key(SDL_KEYDOWN, SDLK_w));
  w.Send(ev::Key(SDL_KEYUP, SDLK_w));
  w.Send(ev::PadButton(3, SDL_CONTROLLER_BUTTON_A, true));
  w.Send(ev::PadButton(3, SDL_CONTROLLER_BUTTON_A, false));
  w.Frame();
  EXPECT_EQ(w.Calls().size(), 3u) << "Space, an up key and the gamepad's A";

  Settings s = Settings::Defaults();
  // Only jump is rebound; up keeps its default keys.
  s.keys["jump"] = {"K"};
  s.gamepad["jump"] = {"y"};
  std::vector<std::string> unknown;
  w.input.SetBindings(input::BindingsFromNames(s.keys, s.gamepad, unknown));
  // The old and the new binding are both tried. Of these two keys and the two gamepad buttons
  // below, only K and Y count, so the calls go from 3 to 5.
  for (const SDL_Keycode key : {SDLK_SPACE, SDLK_k}) {
    w.Send(ev::Key(SDL_KEYDOWN, key));
    w.Send(ev::Key(SDL_KEYUP, key));
  }
  for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_Y}) {
    w.Send(ev::PadButton(3, button, true));
    w.Send(ev::PadButton(3, button, false));
  }
  w.Frame();
  EXPECT_EQ(w.Calls().size(), 5u) << "K and Y press it, Space and A no longer do";
}

TEST(ActionBindings, HintsNameTheKeysInForce) {
  InputWorld w;
  // Braces may hold actions and plain key or button names, mixed. Escape and b are names, not
  // actions, so they stay in the hint whatever pause is bound to. A name that turns up twice is
  // shown once: {pause,Escape} gives just Esc by default, and P or Esc after the rebinding below.
  const std::string keys = "{left} / {right} run   {jump,up} jump   {pause,Escape} pauses";
  const std::string pad = "{jump} jumps   {pause,b} resumes";
  EXPECT_EQ(InputHint::Expanded(w.world, keys, false), "Left or A / Right or D run   Space, Up or W jump   Esc pauses");
  EXPECT_EQ(InputHint::Expanded(w.world, pad, true), "A jumps   Start or B resumes");

  Settings s = Settings::Defaults();
  s.keys["jump"] = {"K"};
  s.keys["left"] = {"H"};
  s.keys["pause"] = {"P"};
  // An action left without any binding shows as a dash, so the hint still reads as a sentence.
  s.gamepad["jump"] = {};
  std::vector<std::string> unknown;
  w.input.SetBindings(input::BindingsFromNames(s.keys, s.gamepad, unknown));
  EXPECT_EQ(InputHint::Expanded(w.world, keys, false), "H / Right or D run   K, Up or W jump   P or Esc pauses");
  EXPECT_EQ(InputHint::Expanded(w.world, pad, true), "- jumps   Start or B resumes");
  // A brace that is never closed is ordinary text and is left as it stands.
  EXPECT_EQ(InputHint::Expanded(w.world, "no braces {at all", false), "no braces {at all");
}

}  // namespace
}  // namespace sf::test

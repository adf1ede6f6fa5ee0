/*
 * Drives the text commands of ui::scenario against a small menu. A command is a list of words; Run
 * gives back its message and KindOf the kind of its outcome. An accepted press is only queued, so
 * tests that look at Calls run a world frame first. The suite at the end needs no world, since
 * Check judges the form of a line without looking up its objects.
 */
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiScenario.h"

namespace sf::test {
namespace {

using Words = std::vector<std::string>;

// Google Test builds a new fixture for each TEST_F, so a test may hide the menu or leave presses
// queued without touching the next one.
class UiScenario : public ::testing::Test {
 protected:
  UiScenario() {
    menu = &w.Rect("Menu", {0, 0, 1920, 1080});
    // The three buttons share one rectangle, which does no harm here: commands find a button by
    // its path, not by a position.
    play = &w.MakeButton("Play", {0, 0, 100, 100}, menu);
    level = &w.MakeButton("Level", {0, 0, 100, 100}, menu);
    // MakeButton has already bound Ping, so this call has to come after it to replace the method.
    w.Bind(*level, "Add");
    // Used when a press names no argument: "press Menu/Level" calls Add with 1, "press Menu/Level
    // 5" calls it with 5.
    level->intArg = 1;
    name = &w.MakeButton("Name", {0, 0, 100, 100}, menu);
    w.Bind(*name, "Say");
    score = &w.world.CreateObject("Score", menu).AddComponent<Label>();
    score->text = "Score 120";
    score->colour = {1, 0.5f, 0, 1};
    icon = &w.world.CreateObject("Icon", menu).AddComponent<Image>();
    icon->sprite.name = "coin";
    bar = &w.world.CreateObject("Bar", menu).AddComponent<Slider>();
    // A quarter is exact in binary, so the == rows and the printed "is 0.25" involve no rounding.
    bar->value = 0.25f;
  }
  /// The message of a line's outcome, empty when it went well.
  std::string Run(const Words& words) { return ui::scenario::Run(w.world, words).message; }
  // Runs the command for real, as Run does, so a press that is accepted stays queued in the world.
  ui::scenario::Outcome::Kind KindOf(const Words& words) { return ui::scenario::Run(w.world, words).kind; }

  // The pointers below lead into this world and hold only while it exists and their objects are
  // not destroyed.
  UiWorld w;
  GameObject* menu = nullptr;
  Button* play = nullptr;
  Button* level = nullptr;
  Button* name = nullptr;
  Label* score = nullptr;
  Image* icon = nullptr;
  Slider* bar = nullptr;
};

TEST_F(UiScenario, PressQueuesLikeATapWithAnOptionalArgument) {
  EXPECT_EQ(Run({"press", "Menu/Play"}), "");
  EXPECT_EQ(Run({"press", "Menu/Level"}), "");
  EXPECT_EQ(Run({"press", "Menu/Level", "5"}), "");
  EXPECT_EQ(Run({"press", "Menu/Name", "Zed"}), "");
  EXPECT_TRUE(w.Calls().empty());
  w.world.Frame(kFrame);
  // One frame runs all four presses in the order given. The word "5" became an int because Add
  // takes one, while "Zed" stayed text for Say.
  EXPECT_EQ(w.Calls(), (Words{"Ping", "Add:1", "Add:5", "Say:Zed"}));
}

TEST_F(UiScenario, PressRefusesWhatATapCouldNotDo) {
  struct Case {
    Words words;
    const char* message;
  };
  menu->SetActive(true);
  // Exists but carries no Button, so the path lookup succeeds and the refusal must come from the
  // missing component.
  w.world.CreateObject("Plain", menu);
  const Case cases[] = {
      {{"press", "Menu/Nope"}, "no object at 'Menu/Nope'"},
      {{"press", "Menu/Plain"}, "has no Button"},
      {{"press", "Menu/Level", "many"}, "takes an int argument"},
      {{"press", "Menu/Play", "3"}, "takes no argument"},
      {{"press"}, "press: wrong number of words"},
      {{"press", "a", "b", "c"}, "press: wrong number of words"},
  };
  for (const Case& c : cases) {
    const std::string error = Run(c.words);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // Hidden only after the table has run, so that each row above is refused for its own reason and
  // not for this one.
  menu->SetActive(false);
  EXPECT_NE(Run({"press", "Menu/Play"}).find("hidden"), std::string::npos);
  w.world.Frame(kFrame);
  // A refused press must leave nothing in the queue; the frame would otherwise deliver it here.
  EXPECT_TRUE(w.Calls().empty());
}

TEST_F(UiScenario, ExpectationsPassAndFailWithTheActualValue) {
  struct Case {
    Words words;
    const char* failure;  // empty: passes
  };
  // The slider rows probe the edges: at 0.25, ">=" passes and ">" fails, and 0.2501 must already
  // count as different. The word "nan" is refused as a number, since a NaN would make every
  // ordering comparison false.
  const Case cases[] = {
      {{"expect", "text", "Menu/Score", "==", "Score 120"}, ""},
      {{"expect", "text", "Menu/Score", "contains", "120"}, ""},
      {{"expect", "text", "Menu/Score", "!=", "Score 0"}, ""},
      {{"expect", "text", "Menu/Score", "==", "Score"}, "is \"Score 120\""},
      {{"expect", "text", "Menu/Score", "~", "x"}, "unknown comparison"},
      {{"expect", "text", "Menu/Icon", "==", "x"}, "has no Label"},
      {{"expect", "colour", "Menu/Score", "1", "0.5", "0", "1"}, ""},
      {{"expect", "colour", "Menu/Score", "1", "0.5", "0", "0.5"}, "is 1 0.5 0 1"},
      {{"expect", "colour", "Menu/Score", "1", "half", "0", "1"}, "'half' is not a number"},
      {{"expect", "sprite", "Menu/Icon", "coin"}, ""},
      {{"expect", "sprite", "Menu/Icon", "gem"}, "shows \"coin\""},
      {{"expect", "slider", "Menu/Bar", "==", "0.25"}, ""},
      {{"expect", "slider", "Menu/Bar", "<", "0.3"}, ""},
      {{"expect", "slider", "Menu/Bar", ">=", "0.25"}, ""},
      {{"expect", "slider", "Menu/Bar", ">", "0.25"}, "is 0.25"},
      {{"expect", "slider", "Menu/Bar", "==", "0.2501"}, "is 0.25"},
      {{"expect", "slider", "Menu/Bar", "==", "nan"}, "not a number"},
      {{"expect", "slider", "Missing/Bar", "==", "1"}, "no object at 'Missing/Bar'"},
  };
  for (const Case& c : cases) {
    const std::string error = Run(c.words);
    // Passing rows need their own branch: searching for an empty string succeeds in any text, so
    // find would accept an error message too.
    if (*c.failure == '\0') EXPECT_EQ(error, "") << c.words[1] << " " << c.words.back();
    else EXPECT_NE(error.find(c.failure), std::string::npos) << c.words[1] << " " << c.words.back() << ": " << error;
  }
}

TEST_F(UiScenario, OutcomesSeparateFailedChecksFromImpossibleActions) {
  using Kind = ui::scenario::Outcome::Kind;
  struct Case {
    Words words;
    Kind kind;
  };
  // The same missing object gives two kinds: a press on Menu/Gone is Aborted, an expectation about
  // it merely Failed. Malformed is kept for lines whose form is wrong, such as "=" as a comparison
  // or a colour with three channels.
  const Case cases[] = {
      {{"press", "Menu/Play"}, Kind::Ok},
      {{"press", "Menu/Gone"}, Kind::Aborted},
      {{"expect", "text", "Menu/Score", "==", "0"}, Kind::Failed},
      {{"expect", "text", "Menu/Gone", "==", "0"}, Kind::Failed},
      {{"expect", "slider", "Menu/Bar", "=", "0"}, Kind::Malformed},
      {{"expect", "colour", "Menu/Score", "1", "1", "1"}, Kind::Malformed},
      {{"stick", "0", "0"}, Kind::Malformed},
  };
  // The failure text reads words[1], so every row needs at least two words.
  for (const Case& c : cases) EXPECT_EQ(KindOf(c.words), c.kind) << c.words[0] << " " << c.words[1];
}

TEST(UiScenarioWords, CheckRefusesMalformedLinesBeforeTheRun) {
  struct Case {
    Words words;
    const char* problem;  // empty: well-formed
  };
  // No object called A exists, and none is needed. "press A 3" is well-formed because whether 3
  // suits the button depends on its method, which only a run can tell. A number has to fill its
  // whole word, so "2,5" is refused.
  const Case cases[] = {
      {{"press", "A"}, ""},
      {{"press", "A", "3"}, ""},
      {{"press"}, "press: wrong number of words"},
      {{"expect", "text", "A", "contains", "x"}, ""},
      {{"expect", "text", "A", "<", "x"}, "unknown comparison '<'"},
      {{"expect", "colour", "A", "1", "0", "0", "1"}, ""},
      {{"expect", "colour", "A", "1", "0", "0", "red"}, "'red' is not a number"},
      {{"expect", "sprite", "A"}, "expect sprite: wrong number of words"},
      {{"expect", "slider", "A", "<=", "-2.5"}, ""},
      {{"expect", "slider", "A", "<=", "2,5"}, "'2,5' is not a number"},
      {{"expect", "flag", "A"}, "not a UI command"},
  };
  for (const Case& c : cases) {
    const std::string problem = ui::scenario::Check(c.words);
    if (*c.problem == '\0') EXPECT_EQ(problem, "") << c.words.back();
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  // Every command in the runner's table is one Check knows.
  for (const auto& command : ui::scenario::Commands()) {
    Words words;
    // Splits the name at its blanks. For "expect text", find gives 6, so the first word is
    // "expect" and at moves to 7; the next find gives npos, the rest becomes "text", and at turns
    // npos, which ends the loop.
    for (std::size_t at = 0, next = 0; at != std::string::npos; at = next == std::string::npos ? next : next + 1) {
      next = command.name.find(' ', at);
      words.push_back(command.name.substr(at, next == std::string::npos ? std::string::npos : next - at));
    }
    // No arguments are added, so Handles has to recognise a command by its name alone, even where
    // Check would reject the word count.
    EXPECT_TRUE(ui::scenario::Handles(words)) << command.name;
  }
}

}  // namespace
}  // namespace sf::test

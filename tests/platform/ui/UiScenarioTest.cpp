#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "platform/ui/UiScenario.h"

namespace sf::test {
namespace {

using Words = std::vector<std::string>;

class UiScenario : public ::testing::Test {
 protected:
  UiScenario() {
    menu = &w.Rect("Menu", {0, 0, 1920, 1080});
    play = &w.MakeButton("Play", {0, 0, 100, 100}, menu);
    level = &w.MakeButton("Level", {0, 0, 100, 100}, menu);
    w.Bind(*level, "Add");
    level->intArg = 1;
    name = &w.MakeButton("Name", {0, 0, 100, 100}, menu);
    w.Bind(*name, "Say");
    score = &w.world.CreateObject("Score", menu).AddComponent<Label>();
    score->text = "Score 120";
    score->colour = {1, 0.5f, 0, 1};
    icon = &w.world.CreateObject("Icon", menu).AddComponent<Image>();
    icon->sprite.name = "coin";
    bar = &w.world.CreateObject("Bar", menu).AddComponent<Slider>();
    bar->value = 0.25f;
  }
  std::string Run(const Words& words) { return ui::scenario::Run(w.world, words); }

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
  EXPECT_EQ(w.Calls(), (Words{"Ping", "Add:1", "Add:5", "Say:Zed"}));
}

TEST_F(UiScenario, PressRefusesWhatATapCouldNotDo) {
  struct Case {
    Words words;
    const char* message;
  };
  menu->SetActive(true);
  w.world.CreateObject("Plain", menu);
  const Case cases[] = {
      {{"press", "Menu/Nope"}, "no object at 'Menu/Nope'"},
      {{"press", "Menu/Plain"}, "has no Button"},
      {{"press", "Menu/Level", "many"}, "takes an int argument"},
      {{"press", "Menu/Play", "3"}, "takes no argument"},
      {{"press"}, "press PATH [ARG]"},
      {{"press", "a", "b", "c"}, "press PATH [ARG]"},
  };
  for (const Case& c : cases) {
    const std::string error = Run(c.words);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  menu->SetActive(false);
  EXPECT_NE(Run({"press", "Menu/Play"}).find("hidden"), std::string::npos);
  w.world.Frame(kFrame);
  EXPECT_TRUE(w.Calls().empty());
}

TEST_F(UiScenario, ExpectationsPassAndFailWithTheActualValue) {
  struct Case {
    Words words;
    const char* failure;  // empty: passes
  };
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
    if (*c.failure == '\0') EXPECT_EQ(error, "") << c.words[1] << " " << c.words.back();
    else EXPECT_NE(error.find(c.failure), std::string::npos) << c.words[1] << " " << c.words.back() << ": " << error;
  }
}

TEST(UiScenarioWords, OnlyUiCommandsAreHandled) {
  EXPECT_TRUE(ui::scenario::Handles({"press", "X"}));
  EXPECT_TRUE(ui::scenario::Handles({"expect", "slider"}));
  EXPECT_FALSE(ui::scenario::Handles({"expect", "flag"}));
  EXPECT_FALSE(ui::scenario::Handles({"stick", "0", "0"}));
  EXPECT_FALSE(ui::scenario::Handles({}));
}

}  // namespace
}  // namespace sf::test

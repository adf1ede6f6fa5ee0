// The cosmetics panels on small scenes: the enemy-colour panel's sounds in their order,
// its random free offer and its start pictures; the skin panel's one chosen skin through
// any run of presses; the skin changer; and the skins' animation sets as shipped.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ArcadeWorld.h"
#include "cosmetics/EnemyPanel.h"
#include "cosmetics/SkinChanger.h"
#include "cosmetics/SkinsPanel.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/AssetPaths.h"
#include "platform/ui/Widgets.h"

namespace game::test {
namespace {

class CosmeticsTest : public ArcadeWorld {
 protected:
  // Adds the clips the two panels play to those of the base setup, which creates the audio system
  // and so has to run first.
  void SetUp() override {
    ArcadeWorld::SetUp();
    for (const char* clip : {"click", "error", "succes", "bought", "nope"}) {
      sf::audio::Recipe recipe;
      sf::audio::Layer layer;
      layer.duration = 0.2f;
      recipe.layers.push_back(layer);
      ASSERT_TRUE(audio->AddClip(clip, recipe));
    }
  }

  sf::GameObject& Widget(const std::string& name, bool active = true) {
    sf::GameObject& o = world.CreateObject(name);
    // A picture name the panels do not use themselves, so a test can tell a widget the panel left
    // alone from one it redrew.
    o.AddComponent<sf::Image>().sprite = {"scene_picture"};
    o.SetActive(active);
    return o;
  }

  /// A colour panel as a fresh installation's scene has it: marks hidden, tags shown.
  EnemyPanel& MakeEnemyPanel() {
    // The panel is only built here and starts on the next frame. Saved values and colour flags
    // that should shape its start must be set before that frame.
    sf::GameObject& root = world.CreateObject("ColourPanel");
    root.AddComponent<sf::audio::AudioSource>().playOnAwake = false;
    auto& panel = root.AddComponent<EnemyPanel>();
    panel.click = {"click"};
    panel.error = {"error"};
    panel.succes = {"succes"};
    // The four prices differ, so the coins left over show which colours were paid for.
    panel.prizeGreen = 100;
    panel.prizeRed = 200;
    panel.prizeBlue = 300;
    panel.prizeOrange = 400;
    panel.Green = &Widget("Green");
    panel.Red = &Widget("Red");
    panel.Blue = &Widget("Blue");
    panel.Orange = &Widget("Orange");
    panel.ChooseGreen = &Widget("ChooseGreen", false);
    panel.ChooseRed = &Widget("ChooseRed", false);
    panel.ChooseBlue = &Widget("ChooseBlue", false);
    panel.ChooseOrange = &Widget("ChooseOrange", false);
    panel.costGreen = &Widget("costGreen");
    panel.costRed = &Widget("costRed");
    panel.costBlue = &Widget("costBlue");
    panel.costOrange = &Widget("costOrange");
    // The picture names are plain words that the tests read back through Picture: "owned" on a
    // bought colour, "on" and "off" on its mark.
    panel.unlock = {"owned"};
    panel._choose = {"on"};
    panel._nochoose = {"off"};
    panel._coinsText = &world.CreateObject("Coins").AddComponent<sf::Label>();
    panel.Free = &Widget("Free", false);
    return panel;
  }

  /// The clips started since the last call, in order.
  std::vector<std::string> Sounds() {
    const auto& heard = audio->Heard();
    // Copies the part of the log after the last position read, then moves that position to the
    // end. Calling it and ignoring the result discards the sounds so far.
    std::vector<std::string> since(heard.begin() + static_cast<std::ptrdiff_t>(seen_), heard.end());
    seen_ = heard.size();
    return since;
  }

  // The object must carry an Image, as those made by Widget do; a label would give a null pointer
  // here.
  static std::string Picture(sf::GameObject* o) { return o->GetComponent<sf::Image>()->sprite.name; }

  // The length of the sound log at the last call of Sounds, and so the index of the first clip not
  // yet reported.
  std::size_t seen_ = 0;
};

using Clips = std::vector<std::string>;

TEST_F(CosmeticsTest, ColourPressesPlayTheirSoundsInOrderAndToggleOnlyOwnedColours) {
  EnemyPanel& panel = MakeEnemyPanel();
  // One coin short of blue's price, to test the edge from below.
  store.SetInt("Coins", 299);
  Frames(1);
  Sounds();

  // A refused press still ends with the click: the result sound comes first and the click after
  // it.
  panel.EnemySkinsChoose(3);  // blue costs 300
  EXPECT_EQ(Sounds(), (Clips{"error", "click"}));
  EXPECT_FALSE(EnemyPanel::BlueSkin);
  EXPECT_EQ(store.GetInt("Coins"), 299);
  EXPECT_FALSE(panel.ChooseBlue->ActiveSelf());

  // Exactly the price is enough and leaves 0. The purchase also switches the colour on at once,
  // unlike a skin, which needs a second press.
  store.SetInt("Coins", 300);
  panel.EnemySkinsChoose(3);
  EXPECT_EQ(Sounds(), (Clips{"succes", "click"}));
  EXPECT_TRUE(EnemyPanel::BlueSkin);
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetInt("Blue"), 1);
  EXPECT_TRUE(store.HasUnsavedChanges()) << "a colour purchase waits for the next save";
  EXPECT_EQ(Picture(panel.Blue), "owned");
  EXPECT_TRUE(panel.ChooseBlue->ActiveSelf());
  EXPECT_EQ(Picture(panel.ChooseBlue), "on");
  EXPECT_FALSE(panel.costBlue->ActiveSelf());
  EXPECT_EQ(panel._coinsText->text, "0");

  // Once owned, a press only flips the colour. The balance is 0 by now, so the press that switches
  // it on again also shows that it costs nothing.
  panel.EnemySkinsChoose(3);
  EXPECT_EQ(Sounds(), (Clips{"click"})) << "switching an owned colour off only clicks";
  EXPECT_FALSE(EnemyPanel::BlueSkin);
  EXPECT_EQ(Picture(panel.ChooseBlue), "off");
  panel.EnemySkinsChoose(3);
  EXPECT_EQ(Sounds(), (Clips{"click"}));
  EXPECT_TRUE(EnemyPanel::BlueSkin);

  for (int num : {0, 5, -1, 99}) panel.EnemySkinsChoose(num);
  EXPECT_TRUE(Sounds().empty()) << "numbers outside 1..4 do nothing at all";

  // Each number reaches its own colour and no other.
  store.SetInt("Coins", 1000);
  panel.EnemySkinsChoose(1);
  panel.EnemySkinsChoose(4);
  EXPECT_TRUE(EnemyPanel::GreenSkin);
  EXPECT_TRUE(EnemyPanel::OrangeSkin);
  EXPECT_FALSE(EnemyPanel::RedSkin);
  // 1000 less 100 for green and 400 for orange leaves 500; red and blue would have given other
  // sums.
  EXPECT_EQ(store.GetInt("Coins"), 500);
  EXPECT_EQ(store.GetInt("Red"), 0);
}

// Covers three states at once: red is owned and on, green owned and off, blue not owned. The store
// and the flag are set before the panel exists because it reads them when it starts.
TEST_F(CosmeticsTest, ColourPanelStartsShowingOwnershipAndWhichColoursAreOn) {
  store.SetInt("Green", 1);
  store.SetInt("Red", 1);
  store.SetInt("Coins", 4321);
  EnemyPanel::RedSkin = true;
  EnemyPanel& panel = MakeEnemyPanel();
  Frames(1);
  EXPECT_EQ(Picture(panel.Green), "owned");
  EXPECT_EQ(Picture(panel.Blue), "scene_picture");
  EXPECT_TRUE(panel.ChooseGreen->ActiveSelf());
  EXPECT_TRUE(panel.ChooseRed->ActiveSelf());
  EXPECT_FALSE(panel.ChooseBlue->ActiveSelf());
  EXPECT_EQ(Picture(panel.ChooseRed), "on");
  EXPECT_EQ(Picture(panel.ChooseGreen), "off") << "an owned colour that is off says so";
  EXPECT_FALSE(panel.costGreen->ActiveSelf());
  EXPECT_TRUE(panel.costBlue->ActiveSelf());
  EXPECT_EQ(panel._coinsText->text, "4321");
}

TEST_F(CosmeticsTest, FreeOfferShowsOnAboutHalfOfThePanelsStarts) {
  int shown = 0;
  constexpr int kStarts = 400;
  // Each round needs a new panel because the offer is rolled at the panel's start.
  for (int i = 0; i < kStarts; ++i) {
    EnemyPanel& panel = MakeEnemyPanel();
    Frames(1);
    if (panel.Free->ActiveSelf()) ++shown;
    // The widgets go with the world, so the panel must not be read after this.
    world.Clear();
  }
  // The limits are 160 and 240 around an expected 200. With a fair half chance the standard
  // deviation is 10, so each limit is four of them away.
  EXPECT_GT(shown, kStarts * 4 / 10);
  EXPECT_LT(shown, kStarts * 6 / 10);
}

class SkinsTest : public CosmeticsTest {
 protected:
  SkinsPanel& MakeSkinsPanel() {
    sf::GameObject& root = world.CreateObject("SkinsPanel");
    root.AddComponent<sf::audio::AudioSource>().playOnAwake = false;
    auto& panel = root.AddComponent<SkinsPanel>();
    panel._succesBuy = {"bought"};
    panel._errorBuy = {"nope"};
    // Prices count from skin 1, so skin n costs prizeGem[n - 1].
    panel.prizeGem = {10, 20, 30, 40, 50};
    // The prize tags also start at skin 1, so the tag of skin 3 is prize[2].
    for (int n = 1; n <= 5; ++n) panel.prize.push_back(&Widget("prize" + std::to_string(n)));
    // The marks have one entry more, because index 0 is the default look: the mark of skin n is
    // ChooseSkin[n].
    for (int n = 0; n <= 5; ++n) panel.ChooseSkin.push_back(&Widget("mark" + std::to_string(n), n == 0));
    panel._gemText = &world.CreateObject("Gems").AddComponent<sf::Label>();
    panel._choose = {"on"};
    panel._nochoose = {"off"};
    return panel;
  }
  // Adds up the default flag and the five skin flags instead of asking Chosen, which gives a
  // single number and could hide two skins being on together.
  static int ChosenCount() {
    int chosen = SkinsPanel::def ? 1 : 0;
    for (int n = 1; n <= 5; ++n) chosen += SkinsPanel::Flag(n) ? 1 : 0;
    return chosen;
  }
};

TEST_F(SkinsTest, ExactlyOneSkinIsChosenAfterEveryPress) {
  // The gems run down as 45 - 30 = 15, then 15 - 10 = 5. That leaves too few for skin 5 at 50 and
  // later for skin 2 at 20, so both refusals are reached without touching the store.
  store.SetInt("Gem", 45);
  SkinsPanel& panel = MakeSkinsPanel();
  Frames(1);
  // One step of the run, with what must hold after it. The steps build on each other, so their
  // order matters.
  struct Press {
    int skin;
    int chosenAfter;  ///< 0 default, n skin n
    int gemsAfter;
    Clips sounds;
  };
  // The first press on a skin buys it and the second puts it on. Putting on an owned skin plays
  // the same sound as buying one, while 6 and -1 fall outside 0 to 5 and change nothing.
  const Press presses[] = {
      {3, 0, 15, {"bought"}},  // bought, not chosen
      {3, 3, 15, {"bought"}},  // now worn
      {5, 3, 15, {"nope"}},    // 50 > 15
      {1, 3, 5, {"bought"}},
      {1, 1, 5, {"bought"}},
      {0, 0, 5, {"bought"}},
      {6, 0, 5, {}},
      {-1, 0, 5, {}},
      {3, 3, 5, {"bought"}},
      {2, 3, 5, {"nope"}},
  };
  for (const Press& p : presses) {
    panel.BuySkin(p.skin);
    // The same checks run for each press, so the trace tells which one failed.
    SCOPED_TRACE("BuySkin(" + std::to_string(p.skin) + ")");
    EXPECT_EQ(ChosenCount(), 1);
    EXPECT_EQ(SkinsPanel::Chosen(), p.chosenAfter);
    EXPECT_EQ(store.GetInt("Gem"), p.gemsAfter);
    EXPECT_EQ(panel._gemText->text, std::to_string(p.gemsAfter));
    EXPECT_EQ(Sounds(), p.sounds);
    // All six marks are compared after each press, refused ones included, so a mark left on from
    // the previous skin would show.
    for (int n = 0; n <= 5; ++n)
      EXPECT_EQ(Picture(panel.ChooseSkin[n]), n == p.chosenAfter ? "on" : "off") << "mark " << n;
  }
  // Skins differ from colours here, whose purchase leaves the store unsaved.
  EXPECT_FALSE(store.HasUnsavedChanges()) << "each purchase saves";
  EXPECT_EQ(store.GetInt("SK3"), 1);
  EXPECT_EQ(store.GetInt("SK1"), 1);
  EXPECT_EQ(store.GetInt("SK5"), 0);
  // The tag of the bought skin 3 is hidden, while that of skin 5, which was refused, stays.
  EXPECT_FALSE(panel.prize[2]->ActiveSelf());
  EXPECT_TRUE(panel.prize[4]->ActiveSelf());
}

// The stored key is 0 for a skin on sale and 1 for an owned one, and 2 fits neither. The 100 gems
// would cover skin 2's price of 20, so lack of money cannot be what stops the press.
TEST_F(SkinsTest, AStoredKeyOtherThanZeroOrOneNeitherSellsNorChooses) {
  store.SetInt("Gem", 100);
  store.SetInt("SK2", 2);
  SkinsPanel& panel = MakeSkinsPanel();
  Frames(1);
  Sounds();
  panel.BuySkin(2);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(store.GetInt("Gem"), 100);
  EXPECT_TRUE(SkinsPanel::def);
}

// Both panels wait behind others that credit and spend: their labels follow the store
// frame by frame, and a label is rewritten only when its number changes.
TEST_F(SkinsTest, BalanceLabelsFollowTheStoreWhateverChangesIt) {
  store.SetInt("Gem", 7);
  store.SetInt("Coins", 40);
  SkinsPanel& skins = MakeSkinsPanel();
  EnemyPanel& colours = MakeEnemyPanel();
  Frames(1);
  EXPECT_EQ(skins._gemText->text, "7");
  EXPECT_EQ(colours._coinsText->text, "40");
  // The store is changed behind the panels' backs with no press on either, so the labels can only
  // be right if the panels look at it each frame.
  store.SetInt("Gem", 37);
  store.SetInt("Coins", 0);
  Frames(1);
  EXPECT_EQ(skins._gemText->text, "37");
  EXPECT_EQ(colours._coinsText->text, "0");

  // From here the helper is tested on its own, with labels that belong to no panel.
  ShownNumber shown;
  sf::Label& a = world.CreateObject("A").AddComponent<sf::Label>();
  sf::Label& b = world.CreateObject("B").AddComponent<sf::Label>();
  shown.Show(&a, 0);
  EXPECT_EQ(a.text, "0") << "the first number is always written";
  // Overwriting the text by hand makes a needless rewrite visible: if "0" came back, the number
  // had been written again.
  a.text = "scene";
  shown.Show(&a, 0);
  EXPECT_EQ(a.text, "scene") << "the same number is not written again";
  shown.Show(&a, -12);
  EXPECT_EQ(a.text, "-12");
  // The number is the same as before but the label is new, so the helper must remember the label
  // along with the number.
  shown.Show(&b, -12);
  EXPECT_EQ(b.text, "-12") << "another label gets the number";
  // A null label is accepted, and it must not make the helper believe 5 is already shown, or the
  // next call would leave b at -12.
  shown.Show(nullptr, 5);
  shown.Show(&b, 5);
  EXPECT_EQ(b.text, "5");
}

TEST_F(SkinsTest, SkinChangerDressesTheCharacterInTheChosenSkinOnly) {
  // Loads the animation sets shipped with the game, so the set names used below must exist among
  // the assets.
  sf::anim::Install(world, sf::content::FindAssets(""));
  // Rebuilds the scene for one chosen skin, 0 being the default look, and returns the name of the
  // set the hero ends up with.
  auto dress = [&](int chosen) {
    world.Clear();
    // Assigns the comparison to each flag, so the chosen skin is the only one on, and with 0 none
    // is. The flags are static and outlive the world, so all of them are written on each call.
    for (int n = 1; n <= 5; ++n) SkinsPanel::Flag(n) = n == chosen;
    SkinsPanel::def = chosen == 0;
    sf::GameObject& hero = world.CreateObject("Player");
    hero.AddComponent<sf::anim::Animator>().animationSet = "hero";
    auto& changer = world.CreateObject("SkinChanger").AddComponent<SkinChanger>();
    changer.Player = &hero;
    changer.Sk1 = "hero_frost";
    changer.Sk2 = "hero_pirate";
    changer.Sk3 = "hero_royal";
    changer.Sk4 = "hero_robot";
    changer.Sk5 = "hero_wizard";
    // The changer does its work as it starts, so one frame must be enough for the hero to change
    // sets.
    Frames(1);
    return hero.GetComponent<sf::anim::Animator>()->Set()->name;
  };
  // With no skin chosen the hero keeps the set it was created with.
  EXPECT_EQ(dress(0), "hero");
  EXPECT_EQ(dress(1), "hero_frost");
  EXPECT_EQ(dress(4), "hero_robot");
  EXPECT_EQ(dress(5), "hero_wizard");
}

// Every skin is a whole animation set: the default set's states, rules and frame
// counts, drawn in frames of its own that exist. The scenes name only such sets.
TEST(SkinSets, EverySkinIsACompleteSetOfItsOwnFrames) {
  // This test has no world; it reads the asset files directly and checks them against each other.
  const std::filesystem::path assets = sf::content::FindAssets("");
  auto read = [&](const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  };
  for (const char* who : {"hero", "fighter"}) {
    // The default set is the model against which the five skins of this character are measured.
    const nlohmann::json base = read(assets / "anims" / (std::string(who) + ".json"));
    std::set<std::string> seen;
    for (const char* skin : {"frost", "pirate", "royal", "robot", "wizard"}) {
      SCOPED_TRACE(std::string(who) + "_" + skin);
      const nlohmann::json set = read(assets / "anims" / (std::string(who) + "_" + skin + ".json"));
      EXPECT_EQ(set["rules"], base["rules"]);
      // Equal counts here, together with each default state being found below, mean that the skin
      // has the same states and no extra ones.
      ASSERT_EQ(set["states"].size(), base["states"].size());
      for (const auto& [state, look] : base["states"].items()) {
        ASSERT_TRUE(set["states"].contains(state)) << state;
        const auto& frames = set["states"][state]["frames"];
        ASSERT_EQ(frames.size(), look["frames"].size()) << state;
        for (std::size_t i = 0; i < frames.size(); ++i) {
          // hero_run_1 becomes hero_frost_run_1: the skin's own drawing of that frame.
          std::string expected = look["frames"][i].get<std::string>();
          // The skin goes in at the first underscore, right after the character's name. A frame
          // name with no underscore would make insert throw.
          expected.insert(expected.find('_'), std::string("_") + skin);
          EXPECT_EQ(frames[i].get<std::string>(), expected);
          EXPECT_TRUE(std::filesystem::exists(assets / "sprites" / (expected + ".svg"))) << expected;
          seen.insert(expected);
        }
      }
    }
    // States may share frames, so the default frames are gathered in a set that counts each once.
    std::set<std::string> defaults;
    for (const auto& [state, look] : base["states"].items())
      for (const auto& frame : look["frames"]) defaults.insert(frame.get<std::string>());
    // With 12 different default frames the five skins must bring 60. A smaller number would mean
    // that two skins share a drawing.
    EXPECT_EQ(seen.size(), 5 * defaults.size()) << who << ": every skin draws every frame of its own";
  }

  // Each scene is paired with the character it dresses, because the names of the sets begin with
  // that character.
  const std::pair<const char*, const char*> scenes[] = {{"Arcade1", "hero"}, {"Arcade1Hard", "hero"}, {"Arcade2", "fighter"}};
  for (const auto& [scene, who] : scenes) {
    const std::filesystem::path path = assets / "scenes" / (std::string(scene) + ".json");
    SCOPED_TRACE(scene);
    int changers = 0;
    // A std::function is used because the lambda calls itself to go down through the children,
    // which it could not do under an auto name.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
      // The empty array as default lets objects without components pass, and the children below
      // are treated in the same way.
      for (const auto& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", "") != "SkinChanger") continue;
        ++changers;
        const char* skins[] = {"frost", "pirate", "royal", "robot", "wizard"};
        for (int n = 1; n <= 5; ++n)
          EXPECT_EQ(component.value("Sk" + std::to_string(n), ""), std::string(who) + "_" + skins[n - 1]);
      }
      for (const auto& child : object.value("children", nlohmann::json::array())) walk(child);
    };
    const nlohmann::json file = read(path);
    for (const auto& object : file["objects"]) walk(object);
    // Without this count a scene with no changer would pass, since the name checks above would not
    // run at all.
    EXPECT_EQ(changers, 1);
  }
}

}  // namespace
}  // namespace game::test

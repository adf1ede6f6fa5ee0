/*
 * Feeds faulty scene texts to the loader and checks that each is refused as a whole, with one line
 * that names the file, the object's path and the field. A table of cases is built from helpers
 * that place an object at a fixed spot in an otherwise good scene. The fixture keeps a good scene
 * loaded throughout, and after each refusal its object must still be there, unchanged in identity.
 * Scenes that use broken templates, directly or through another template, are checked in the same
 * way.
 */
#include "ContentFixtures.h"

namespace sf::test {
namespace {

// A row of the table: the label appears in the trace of a failed check, and the parts in expected
// are searched for one by one.
struct BrokenCase {
  const char* label;
  std::string json;
  std::vector<std::string> expected;  ///< Parts the one message must hold, besides the file name.
};

// Wraps one object (given as JSON) into a scene under Canvas/PlayPanel, beside a
// plain object with id "plain" and a Marker-bearing one with id "marked".
std::string InPanel(const std::string& object) {
  // The object is pasted in as raw text and is not checked here, which lets a case put any fault
  // into it. The closing literal ends PlayPanel, Canvas, the object list and the scene, in that
  // order.
  return R"({"format": 1, "objects": [
    {"id": "plain", "name": "Plain"},
    {"id": "marked", "name": "Marked", "components": [{"type": "Marker"}]},
    {"name": "Canvas", "children": [{"name": "PlayPanel", "children": [)" +
         object + "]}]}]}";
}

// The fields follow a comma after the type, so they must not be empty. Passing "count": 3 gives
// {"type": "Probe", "count": 3} on the object JumpButton.
std::string ProbeWith(const std::string& fields) {
  return InPanel(R"({"name": "JumpButton", "components": [{"type": "Probe", )" + fields + "}]}");
}

// Spells out the names that InPanel and ProbeWith nest, joined by slashes. A change to either
// helper's names has to be made here as well.
const std::string kPath = "object \"Canvas/PlayPanel/JumpButton\": component Probe: field ";

// A part may stop short of the message's end, so wording after it can change freely. Something
// without a type or name to show is given by its index from 0, as in "component 0" or "object 0
// under" its parent.
std::vector<BrokenCase> Cases() {
  return {
      {"invalid JSON", "{\n  \"format\": 1,\n  \"objects\": [\n    {\"name\": \"A\"}\n    {\"name\": \"B\"}\n  ]\n}",
       {"invalid JSON at line 5, column 5"}},
      {"not an object at the top", "[1, 2]", {"must hold a JSON object"}},
      {"missing format", R"({"objects": []})", {"field \"format\": missing"}},
      {"later format", R"({"format": 2, "objects": []})", {"field \"format\": unsupported format 2"}},
      {"unknown top-level field", R"({"format": 1, "objects": [], "extra": 1})", {"unknown field \"extra\""}},
      {"unknown type", InPanel(R"({"name": "JumpButton", "components": [{"type": "Buton"}]})"),
       {"object \"Canvas/PlayPanel/JumpButton\": component Buton: unknown component type"}},
      {"component without type", InPanel(R"({"name": "JumpButton", "components": [{"count": 1}]})"),
       {"object \"Canvas/PlayPanel/JumpButton\": component 0: field \"type\": missing"}},
      {"unknown field", ProbeWith(R"("cuont": 3)"), {kPath + "\"cuont\": unknown field (Probe has count, speed"}},
      {"string for int", ProbeWith(R"("count": "3")"), {kPath + "\"count\": expected an integer, got \"3\""}},
      {"fraction for int", ProbeWith(R"("count": 1.5)"), {kPath + "\"count\": expected a whole number, got 1.5"}},
      {"huge float for int", ProbeWith(R"("count": 3e10)"), {kPath + "\"count\": ", "outside the 32-bit integer range"}},
      {"int above 32 bits", ProbeWith(R"("count": 2147483648)"), {kPath + "\"count\": 2147483648 is outside"}},
      {"int below 32 bits", ProbeWith(R"("count": -2147483649)"), {kPath + "\"count\": -2147483649 is outside"}},
      {"number for bool", ProbeWith(R"("loud": 1)"), {kPath + "\"loud\": expected true or false, got 1"}},
      {"number for string", ProbeWith(R"("label": 5)"), {kPath + "\"label\": expected a string, got 5"}},
      {"float out of range", ProbeWith(R"("speed": 1e300)"), {kPath + "\"speed\": 1e+300 is outside the float range"}},
      {"short vec2", ProbeWith(R"("offset": [1])"), {kPath + "\"offset\": expected [x, y], got [1]"}},
      {"colour channel above 1", ProbeWith(R"("tint": [1, 2, 0])"), {kPath + "\"tint\": colour channel 2 is outside 0..1"}},
      {"bad hex colour", ProbeWith(R"("tint": "#12345")"), {kPath + "\"tint\": expected a colour"}},
      {"bad list item", ProbeWith(R"("steps": [1, "x"])"), {kPath + "\"steps\": item 1: expected an integer, got \"x\""}},
      {"scalar for list", ProbeWith(R"("steps": 1)"), {kPath + "\"steps\": expected a list of int, got 1"}},
      {"unknown layer in a mask", ProbeWith(R"("ground": ["Player", "Grund"])"), {kPath + "\"ground\": unknown layer \"Grund\""}},
      {"name for a layer list", ProbeWith(R"("ground": "Player")"), {kPath + "\"ground\": expected a list of layer names"}},
      {"dangling id", ProbeWith(R"("target": "#pausePanel")"), {kPath + "\"target\": unknown object #pausePanel"}},
      {"dangling id in a list", ProbeWith(R"("waypoints": ["#plain", "#gone"])"),
       {kPath + "\"waypoints\": unknown object #gone"}},
      {"object without the component", ProbeWith(R"("marker": "#plain")"),
       {kPath + "\"marker\": object #plain (\"Plain\") has no component Marker"}},
      {"name for an object reference", ProbeWith(R"("target": "Plain")"),
       {kPath + "\"target\": expected an object reference \"#id\" or null, got \"Plain\""}},
      {"unknown template", ProbeWith(R"("spawn": "@template:Nope")"), {kPath + "\"spawn\": unknown template \"Nope\""}},
      {"sprite for a template", ProbeWith(R"("spawn": "@sprite:Coin")"), {kPath + "\"spawn\": expected a template reference"}},
      {"missing sprite", ProbeWith(R"("sprite": "@sprite:ghost")"), {kPath + "\"sprite\": missing sprite \"ghost\""}},
      {"missing sprite in a list", ProbeWith(R"("frames": ["@sprite:button", "@sprite:ghost"])"),
       {kPath + "\"frames\": item 1: missing sprite \"ghost\""}},
      {"sprite outside its folder", ProbeWith(R"("sprite": "@sprite:../sounds/click")"),
       {kPath + "\"sprite\": sprite name \"../sounds/click\" may not leave its folder"}},
      {"sprite name with a stray character", ProbeWith(R"("sprite": "@sprite:but ton")"),
       {kPath + "\"sprite\": sprite name \"but ton\" may hold only letters"}},
      {"number for a type", InPanel(R"({"name": "JumpButton", "components": [{"type": 0}]})"),
       {"object \"Canvas/PlayPanel/JumpButton\": component 0: field \"type\": expected the name of a component type, got 0"}},
      {"a number past a double", ProbeWith(R"("speed": 1e999)"), {"invalid JSON: number overflow"}},
      {"missing sound", ProbeWith(R"("sound": "@sound:boom")"), {kPath + "\"sound\": missing sound \"boom\""}},
      {"a value its field refuses", ProbeWith(R"("mode": "swim")"), {kPath + "\"mode\": unknown mode \"swim\" (walk or fly)"}},
      {"a named file that is not there", ProbeWith(R"("look": "ghost")"),
       {kPath + "\"look\": missing file \"ghost\" (no ", "anims/ghost.json)"}},
      {"a named file outside its folder", ProbeWith(R"("look": "../sprites/button")"),
       {kPath + "\"look\": file name \"../sprites/button\" may not leave its folder"}},
      {"duplicate id", InPanel(R"({"id": "plain", "name": "JumpButton"})"),
       {"object \"Canvas/PlayPanel/JumpButton\": field \"id\": duplicate id \"plain\" (already on object \"Plain\")"}},
      {"unknown layer", InPanel(R"({"name": "JumpButton", "layer": "Lava"})"),
       {"object \"Canvas/PlayPanel/JumpButton\": field \"layer\": unknown layer \"Lava\""}},
      {"layer by number", InPanel(R"({"name": "JumpButton", "layer": 5})"),
       {"object \"Canvas/PlayPanel/JumpButton\": field \"layer\": expected a layer name, got 5"}},
      {"quarter turn", InPanel(R"({"name": "JumpButton", "turn": 90})"),
       {"object \"Canvas/PlayPanel/JumpButton\": field \"turn\": expected 0 or 180, got 90"}},
      {"four-number position", InPanel(R"({"name": "JumpButton", "position": [1, 2, 3, 4]})"),
       {"object \"Canvas/PlayPanel/JumpButton\": field \"position\": expected [x, y] or [x, y, z]"}},
      {"misspelt object field", InPanel(R"({"name": "JumpButton", "postion": [1, 2]})"),
       {"object \"Canvas/PlayPanel/JumpButton\": unknown field \"postion\""}},
      {"object without a name", InPanel(R"({"tag": "Player"})"),
       {"object 0 under \"Canvas/PlayPanel\": field \"name\": expected a non-empty string"}},
      {"string for active", InPanel(R"({"name": "JumpButton", "active": "no"})"),
       {"object \"Canvas/PlayPanel/JumpButton\": field \"active\": expected true or false"}},
  };
}

// Holds one good asset of each kind that the cases refer to, so that a name such as "ghost" is
// missing while "button", "click" and "walker" are found.
class BrokenSceneTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    assets_.Write("sprites/button.svg", "<svg/>");
    assets_.Write("sounds/click.json", "{}");
    assets_.Write("anims/walker.json", "{}");
    // Starts from the base fixture's options and points the folders at the temporary one. The file
    // named by a look field is searched for in anims below assetsDir.
    options_ = Options();
    options_.spriteDir = assets_.Path() / "sprites";
    options_.soundDir = assets_.Path() / "sounds";
    options_.assetsDir = assets_.Path();
    // Coin exists as a template, so "@template:Coin" works in the good scene.
    content::RegisterTemplateText(world, "Coin", R"({"format": 1, "object": {"name": "Coin"}})", options_);
    content::RegisterSceneText(world, "Keep", R"({"format": 1, "objects": [{"name": "Keeper",
        "components": [{"type": "Marker", "value": 3}]}]})", options_);
    // Keep is the active scene that must outlive each refusal. A fatal failure here keeps the test
    // body from running.
    ASSERT_TRUE(world.LoadSceneNow("Keep"));
  }

  TempDir assets_;
  content::LoadOptions options_;
};

TEST_F(BrokenSceneTest, EveryFaultRefusesTheWholeFileWithOneMessage) {
  // The fixture's good form of the probe really loads, so each case fails for its own fault.
  content::RegisterSceneText(world, "Good", ProbeWith(R"("marker": "#marked", "sprite": "@sprite:button",
      "sound": "@sound:click", "spawn": "@template:Coin", "frames": ["@sprite:button"],
      "mode": "fly", "look": "walker")"), options_, "Good.json");
  ASSERT_TRUE(world.LoadSceneNow("Good")) << log::History().back();
  // Good has just replaced Keep, so Keep is loaded again before its state is recorded.
  ASSERT_TRUE(world.LoadSceneNow("Keep"));

  // Taken after the last load that should succeed, so the loop can compare pointers and tell the
  // surviving object from a new one of the same name.
  GameObject* keeper = world.Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  const std::size_t objectCount = world.Objects().size();
  for (const BrokenCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    // The name is registered anew in each round and must then stand for the new text. The last
    // argument only labels the messages; the text is passed in directly.
    content::RegisterSceneText(world, "Broken", c.json, options_, "assets/scenes/Broken.json");
    std::string error;
    // Asks for the check alone, which hands back the message without touching the world. The load
    // further down has to log this same text.
    EXPECT_FALSE(world.Scenes().Find("Broken")->prepare(error));
    EXPECT_EQ(error.rfind("assets/scenes/Broken.json: ", 0), 0u) << error;
    // RegisterAssets separates messages by newlines, so a message must not contain one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;

    // Drops whatever has been logged so far, so the count below belongs to this load alone.
    log::ClearHistory();
    EXPECT_FALSE(world.LoadSceneNow("Broken"));
    // Fatal, because front() on an empty history would be undefined.
    ASSERT_EQ(log::History().size(), 1u);
    EXPECT_NE(log::History().front().find(error), std::string::npos) << log::History().front();
    EXPECT_EQ(world.ActiveSceneName(), "Keep");
    EXPECT_EQ(world.Find("Keeper"), keeper);
    // The scenes made by InPanel hold good objects before the faulty one. An unchanged count shows
    // that none of them was created and left behind.
    EXPECT_EQ(world.Objects().size(), objectCount);
  }
}

TEST_F(BrokenSceneTest, SceneNamingABrokenTemplateRefusesToLoad) {
  // The field is misspelt: Marker has "value", which the Keep scene uses.
  content::RegisterTemplateText(world, "Bad", R"({"format": 1, "object": {"name": "Bad",
      "components": [{"type": "Marker", "valu": 1}]}})", options_, "assets/templates/Bad.json");
  // Good names Bad, so Good cannot be used either.
  content::RegisterTemplateText(world, "Wrapper", R"({"format": 1, "object": {"name": "Wrapper",
      "components": [{"type": "Probe", "spawn": "@template:Bad"}]}})", options_, "assets/templates/Wrapper.json");

  // The first case names the broken template itself. The second names Wrapper, which is sound
  // apart from its reference to Bad, so its message must lead on to Bad.json, where the fault
  // lies.
  const struct {
    const char* spawn;
    std::vector<std::string> expected;
  } cases[] = {
      {"@template:Bad",
       {kPath + "\"spawn\": template \"Bad\" cannot be used: assets/templates/Bad.json: object \"Bad\": "
                "component Marker: field \"valu\": unknown field"}},
      {"@template:Wrapper",
       {kPath + "\"spawn\": template \"Wrapper\" cannot be used: it uses template \"Bad\", which is broken: "
                "assets/templates/Bad.json: "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spawn);
    // The first literal is made a std::string because two character pointers cannot be added. For
    // the first case the field reads "spawn": "@template:Bad".
    content::RegisterSceneText(world, "Uses", ProbeWith(std::string("\"spawn\": \"") + c.spawn + "\""), options_,
                               "assets/scenes/Uses.json");
    std::string error;
    EXPECT_FALSE(world.Scenes().Find("Uses")->prepare(error));
    for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_FALSE(world.LoadSceneNow("Uses"));
    // A refusal caused by a template must spare the active scene just as a fault in the scene text
    // does.
    EXPECT_NE(world.Find("Keeper"), nullptr);
  }

  // Making the broken template itself from code does not crash: an empty, logged stand-in.
  log::ClearHistory();
  // Instantiate returns a reference and so has no way to report failure to its caller. The object
  // still gets the template's name and the position asked for, with z at 0, but no components.
  GameObject& stand = world.Instantiate(*world.Templates().Find("Bad"), Vec2{1, 2});
  EXPECT_EQ(stand.Name(), "Bad(Clone)");
  EXPECT_TRUE(stand.Components().empty());
  EXPECT_EQ(stand.GetTransform().Position(), (Vec3{1, 2, 0}));
  // Fatal, as back() needs at least one entry. The newest entry must give the template's own
  // fault.
  ASSERT_FALSE(log::History().empty());
  EXPECT_NE(log::History().back().find("unknown field"), std::string::npos);
}

}  // namespace
}  // namespace sf::test

/*
 * Runs asset registration against real files in a temporary folder and checks the resulting scene
 * and template lists, the scenes that load, and the error text. The fixture writes a small good
 * set of assets; a test then adds or overwrites files before it calls RegisterAssets, because the
 * folder is read during that call. Failures do not stop registration: the messages come back
 * joined in one string, while the good scenes stay loadable. The remaining tests call the scene
 * order reader, the layer table loader and the assets folder lookup directly.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "ContentFixtures.h"
#include "platform/content/AssetPaths.h"

namespace sf::test {
namespace {

// The template reference leads to Coin and through it to Magnet, so a fault in either template
// also makes this scene unusable.
constexpr const char* kMenu = R"({"format": 1, "objects": [{"name": "MenuRoot",
    "components": [{"type": "Probe", "sprite": "@sprite:button", "sound": "@sound:click", "spawn": "@template:Coin"}]}]})";

// Every test gets its own folder and the world of the base fixture. Nothing is registered in
// SetUp, which leaves a test free to change the files first.
class AssetsTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    dir_.Write("sprites/button.svg", "<svg/>");
    dir_.Write("sounds/click.json", "{}");
    // Coin and Magnet spawn each other, so whichever is read first names a template that is not
    // registered yet. Registration has to accept such a cycle.
    dir_.Write("templates/Coin.json", R"({"format": 1, "object": {"name": "Coin",
        "components": [{"type": "Probe", "spawn": "@template:Magnet"}]}})");
    dir_.Write("templates/Magnet.json", R"({"format": 1, "object": {"name": "Magnet",
        "components": [{"type": "Probe", "spawn": "@template:Coin", "sprite": "@sprite:button"}]}})");
    // Only the .json files may become templates; the name list expected below would show this one
    // if it were picked up.
    dir_.Write("templates/notes.txt", "not a template");
    dir_.Write("scenes/Menu.json", kMenu);
    dir_.Write("scenes/Arcade1.json", R"({"format": 1, "objects": [{"name": "Arena"}]})");
    dir_.Write("scenes/Zoo.json", R"({"format": 1, "objects": [{"name": "Cage"}]})");
  }

  TempDir dir_;
};

TEST_F(AssetsTest, RegistersEveryFileInTheConfiguredOrder) {
  dir_.Write("config/scenes.json", R"({"format": 1, "scenes": ["Menu", "Zoo"]})");
  std::string error;
  ASSERT_TRUE(content::RegisterAssets(world, dir_.Path(), Layers(), error)) << error;
  // The scenes in the order file come first, in its order. Arcade1 has a file but no entry, so it
  // follows them.
  EXPECT_EQ(world.Scenes().Names(), (std::vector<std::string>{"Menu", "Zoo", "Arcade1"}));
  EXPECT_EQ(world.Scenes().First(), "Menu");
  EXPECT_EQ(world.Templates().Names(), (std::vector<std::string>{"Coin", "Magnet"}));

  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  auto* probe = world.Find("MenuRoot")->GetComponent<Probe>();
  // Compares pointers: the reference must resolve to the registry's own entry for Coin.
  EXPECT_EQ(probe->spawn, world.Templates().Find("Coin"));
  EXPECT_EQ(probe->sprite.name, "button");
  // Follows the cycle one step at run time. The inner call makes a Coin, and the template held by
  // that Coin's probe is then instantiated, which gives a Magnet.
  GameObject& magnet = world.Instantiate(*world.Instantiate(*probe->spawn, Vec2{}).GetComponent<Probe>()->spawn, Vec2{});
  EXPECT_EQ(magnet.Name(), "Magnet(Clone)");
}

TEST_F(AssetsTest, WithoutAnOrderFileScenesGoAlphabetically) {
  std::string error;
  ASSERT_TRUE(content::RegisterAssets(world, dir_.Path(), Layers(), error)) << error;
  // Zoo now falls behind Arcade1 and Menu, as no file moves it forward.
  EXPECT_EQ(world.Scenes().Names(), (std::vector<std::string>{"Arcade1", "Menu", "Zoo"}));
}

TEST_F(AssetsTest, BrokenFilesAreEachReportedAndTheRestStillWork) {
  // Lobby has no scene file. That is reported, but the rest of the list still counts, which is why
  // Menu leads the names checked below.
  dir_.Write("config/scenes.json", R"({"format": 1, "scenes": ["Menu", "Lobby"]})");
  // Magnet names a sprite that is not there: Coin (and Menu through it) cannot be used.
  dir_.Write("templates/Magnet.json", R"({"format": 1, "object": {"name": "Magnet",
      "components": [{"type": "Probe", "sprite": "@sprite:magnet"}]}})");
  dir_.Write("scenes/Zoo.json", R"({"format": 1, "objects": [{"name": "Cage", "layer": "Lava"}]})");
  std::string error;
  EXPECT_FALSE(content::RegisterAssets(world, dir_.Path(), Layers(), error));

  const std::string templates = (dir_.Path() / "templates").string();
  const std::string scenes = (dir_.Path() / "scenes").string();
  // Each entry is searched for on its own, so the order of the messages does not matter here. Coin
  // gets no entry: its only trouble is Magnet, and the message for Menu already names that cause.
  const std::vector<std::string> expected = {
      templates + "/Magnet.json: object \"Magnet\": component Probe: field \"sprite\": missing sprite \"magnet\"",
      (dir_.Path() / "config" / "scenes.json").string() + ": scene \"Lobby\" has no file",
      scenes + "/Menu.json: object \"MenuRoot\": component Probe: field \"spawn\": template \"Coin\" cannot be used: "
               "it uses template \"Magnet\", which is broken",
      scenes + "/Zoo.json: object \"Cage\": field \"layer\": unknown layer \"Lava\"",
  };
  for (const std::string& line : expected) EXPECT_NE(error.find(line), std::string::npos) << error;
  // Newlines separate the messages and none follows the last, so four messages hold three. The
  // count also catches an extra message that the searches above would miss.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 3) << error;

  // Broken scenes keep their place in the list; it is loading them that fails.
  EXPECT_EQ(world.Scenes().Names(), (std::vector<std::string>{"Menu", "Arcade1", "Zoo"}));
  EXPECT_TRUE(world.LoadSceneNow("Arcade1"));
  EXPECT_FALSE(world.LoadSceneNow("Menu"));
  EXPECT_FALSE(world.LoadSceneNow("Zoo"));
  // The two refused loads came after Arcade1 was loaded and must leave it active with its objects.
  EXPECT_EQ(world.ActiveSceneName(), "Arcade1");
  EXPECT_NE(world.Find("Arena"), nullptr);
}

// Builds nested objects around a 1, so DeepValue(2) gives {"a":{"a":1}}. It works in a loop, which
// lets a depth of 100000 be built without recursion here.
std::string DeepValue(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

// Numbers past a double made the JSON library throw a range error that no reader caught,
// and deep nesting overflowed the stack in the messages' quoting: each now refuses its
// own file, and the game goes on with the rest.
TEST_F(AssetsTest, AFileThatThrowsOrNestsTooDeepIsRefusedAloneBesideGoodOnes) {
  dir_.Write("config/scenes.json", R"({"format": 1, "scenes": ["Menu", "Zoo"]})");
  dir_.Write("templates/Huge.json", R"({"format": 1, "object": {"name": "Huge",
      "components": [{"type": "Probe", "speed": 1e999}]}})");
  dir_.Write("templates/Deep.json", R"({"format": 1, "object": {"name": "Deep", "components": [{"type": "Probe", "count": )" +
                                        DeepValue(100000) + "}]}}");
  // The top level is an array, which a scene may not be either. The message expected is the one
  // about depth, so that limit has to be applied before the shape of the file is looked at.
  dir_.Write("scenes/Zoo.json", std::string(100000, '[') + std::string(100000, ']'));
  std::string list = "[";
  // Builds a flat list of 100000 strings, about 400000 characters. It is valid JSON and not deep;
  // the fault is that count takes an integer, and the message must not quote the list in full.
  for (int i = 0; i < 100000; ++i) list += (i ? ",\"x\"" : "\"x\"");
  dir_.Write("scenes/Long.json", R"({"format": 1, "objects": [{"name": "L", "components": [{"type": "Probe", "count": )" +
                                     list + "]}]}]}");
  std::string error;
  EXPECT_FALSE(content::RegisterAssets(world, dir_.Path(), Layers(), error));

  const std::string templates = (dir_.Path() / "templates").string();
  const std::string scenes = (dir_.Path() / "scenes").string();
  const std::vector<std::string> expected = {
      templates + "/Huge.json: invalid JSON: number overflow",
      templates + "/Deep.json: the file nests deeper than 128 levels",
      scenes + "/Zoo.json: the file nests deeper than 128 levels",
      scenes + "/Long.json: object \"L\": component Probe: field \"count\"",
  };
  for (const std::string& line : expected) EXPECT_NE(error.find(line), std::string::npos) << line << "\n" << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 3) << error;
  // The limit covers all four messages together, far below the length of the list in Long.json.
  EXPECT_LT(error.size(), 2000u) << "a long value is quoted short: " << error.substr(0, 400);

  EXPECT_TRUE(world.LoadSceneNow("Menu")) << "the good scene and its templates are untouched";
  EXPECT_TRUE(world.LoadSceneNow("Arcade1"));
  EXPECT_FALSE(world.LoadSceneNow("Zoo"));
  EXPECT_FALSE(world.LoadSceneNow("Long"));
  EXPECT_EQ(world.ActiveSceneName(), "Arcade1");
}

// No name in a file reaches outside its asset folder: not by "..", a subfolder or an
// absolute path, and not by a link in the folder that points elsewhere. A link to a
// file beside it in the same folder is fine.
TEST_F(AssetsTest, NoReferenceLeavesItsFolder) {
  const auto secretTemplate = dir_.Write("elsewhere/Secret.json", R"({"format": 1, "object": {"name": "Secret"}})");
  const auto secretScene = dir_.Write("elsewhere/Hidden.json", R"({"format": 1, "objects": [{"name": "Hidden"}]})");
  const auto secretSprite = dir_.Write("elsewhere/leak.svg", "<svg/>");
  // This file exists, so the refusal of "sub/button" must come from the slash in the name and not
  // from a missing sprite.
  dir_.Write("sprites/sub/button.svg", "<svg/>");
  std::filesystem::create_symlink(secretTemplate, dir_.Path() / "templates" / "Stolen.json");
  std::filesystem::create_symlink(secretScene, dir_.Path() / "scenes" / "Hidden.json");
  std::filesystem::create_symlink(secretSprite, dir_.Path() / "sprites" / "leak.svg");
  // A relative link target is resolved from the link's own folder, so this one leads to
  // templates/Coin.json.
  std::filesystem::create_symlink("Coin.json", dir_.Path() / "templates" / "Twin.json");
  dir_.Write("config/scenes.json", R"({"format": 1, "scenes": ["Menu", "../elsewhere/Hidden", "/etc/passwd"]})");
  // Wraps the given fields into a scene with one object and one Probe. Each scene built from a bad
  // reference holds just that one fault and so adds one message.
  const auto probe = [](const std::string& fields) {
    return R"({"format": 1, "objects": [{"name": "P", "components": [{"type": "Probe", )" + fields + "}]}]}";
  };
  dir_.Write("scenes/LinkedSprite.json", probe(R"("sprite": "@sprite:leak")"));
  dir_.Write("scenes/SubSprite.json", probe(R"("sprite": "@sprite:sub/button")"));
  dir_.Write("scenes/UpSprite.json", probe(R"("sprite": "@sprite:../elsewhere/leak")"));
  dir_.Write("scenes/RootSound.json", probe(R"("sound": "@sound:/etc/passwd")"));
  dir_.Write("scenes/UpFile.json", probe(R"("look": "../../elsewhere/Secret")"));
  dir_.Write("scenes/UsesTwin.json", probe(R"("spawn": "@template:Twin")"));
  std::string error;
  EXPECT_FALSE(content::RegisterAssets(world, dir_.Path(), Layers(), error));

  // The messages give the resolved target of a link. The expected path is resolved the same way,
  // or the texts would differ on a system whose temporary folder is itself reached through a link.
  const std::string real = std::filesystem::weakly_canonical(dir_.Path() / "elsewhere").string();
  const std::string templates = (dir_.Path() / "templates").string();
  const std::string scenes = (dir_.Path() / "scenes").string();
  const std::string order = (dir_.Path() / "config" / "scenes.json").string();
  const std::vector<std::string> expected = {
      templates + "/Stolen.json: cannot be read: it is a link to " + real + "/Secret.json, outside its folder",
      scenes + "/Hidden.json: cannot be read: it is a link to " + real + "/Hidden.json, outside its folder",
      order + ": scene \"../elsewhere/Hidden\" has no file in " + scenes,
      order + ": scene \"/etc/passwd\" has no file in " + scenes,
      scenes + "/LinkedSprite.json: object \"P\": component Probe: field \"sprite\": sprite \"leak\" is a link to " +
          real + "/leak.svg, outside its folder",
      scenes + "/SubSprite.json: object \"P\": component Probe: field \"sprite\": sprite name \"sub/button\" may hold only",
      scenes + "/UpSprite.json: object \"P\": component Probe: field \"sprite\": sprite name \"../elsewhere/leak\" may not "
               "leave its folder",
      scenes + "/RootSound.json: object \"P\": component Probe: field \"sound\": sound name \"/etc/passwd\" may not leave",
      scenes + "/UpFile.json: object \"P\": component Probe: field \"look\": file name \"../../elsewhere/Secret\" may not",
  };
  for (const std::string& line : expected) EXPECT_NE(error.find(line), std::string::npos) << line << "\n" << error;
  // Nine messages are expected, hence eight newlines. A complaint about Menu, UsesTwin or Twin
  // would raise the count.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), static_cast<long>(expected.size()) - 1) << error;
  EXPECT_EQ(world.Templates().Find("Secret"), nullptr);
  EXPECT_TRUE(world.LoadSceneNow("UsesTwin")) << "a link beside its target in the same folder is read";
  EXPECT_FALSE(world.LoadSceneNow("Hidden"));
}

TEST_F(AssetsTest, MissingAssetsFolderIsRefused) {
  std::string error;
  EXPECT_FALSE(content::RegisterAssets(world, dir_.Path() / "nothing", Layers(), error));
  EXPECT_NE(error.find("nothing: no assets folder there"), std::string::npos) << error;
  // Nothing may be registered when the folder itself is absent.
  EXPECT_TRUE(world.Scenes().Names().empty());
}

TEST_F(AssetsTest, SceneOrderFileFaults) {
  // Each text has one fault, and expected is a part of its message. Items are counted from 0, so
  // the 3 in ["Menu", 3] is item 1, as is the second "Menu" in the case after it.
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"format": 1, "scenes": "Menu"})", "field \"scenes\": expected a list of scene names"},
      {R"({"format": 1, "scenes": ["Menu", 3]})", "field \"scenes\": item 1: expected a scene name, got 3"},
      {R"({"format": 1, "scenes": ["Menu", "Menu"]})", "item 1: \"Menu\" is listed twice"},
      {R"({"format": 1, "scene": []})", "unknown field \"scene\""},
      {R"({"format": 1, "scenes": [})", "invalid JSON at line 1"},
      {R"({"format": 1e999, "scenes": []})", "invalid JSON: number overflow"},
      {R"({"format": 1, "scenes": [)" "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
       "the file nests deeper than 128 levels"},
  };
  // The brackets of the last case are never closed, yet the depth message is expected, so the
  // limit has to act before the parser could complain about the missing ends.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto file = dir_.Write("config/scenes.json", c.json);
    std::vector<std::string> names;
    std::string error;
    EXPECT_FALSE(content::ReadSceneOrder(file, names, error));
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Not a file at all: refused at once rather than read without end or waited on.
  const auto file = dir_.Path() / "config" / "scenes.json";
  // The file of the last case is still there, and a link cannot be created over an existing path.
  std::filesystem::remove(file);
  // /dev/zero never reaches an end, so reading it to the end would not return.
  std::filesystem::create_symlink("/dev/zero", file);
  std::vector<std::string> names;
  std::string error;
  EXPECT_FALSE(content::ReadSceneOrder(file, names, error));
  EXPECT_EQ(error, file.string() + ": cannot be read: it is not a regular file");
  // Removes the link and not the device it points to, which frees the path for mkfifo.
  std::filesystem::remove(file);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The kind of
  // file must therefore be known before such an open.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(content::ReadSceneOrder(file, names, error));
  EXPECT_EQ(error, file.string() + ": cannot be read: it is not a regular file");
}

TEST_F(ContentTest, ShippedConfigFilesLoad) {
  // The repository's own content must always load; a broken file there fails here.
  const std::filesystem::path assets = SNACKFALL_SOURCE_ASSETS;
  std::string error;
  const auto layers = content::LayerTable::Load(assets / "config" / "layers.json", error);
  ASSERT_TRUE(layers) << error;
  std::vector<std::string> order;
  ASSERT_TRUE(content::ReadSceneOrder(assets / "config" / "scenes.json", order, error)) << error;
  // The game's own component classes are not registered here, so only the layer and
  // order files are checked in full; scene files are the scenario tests' business.
  EXPECT_EQ(layers->Index("Default"), 0);
}

TEST(FindAssets, OverrideWinsWhenItExistsElseTheBuildTreeIsFound) {
  const TempDir dir;
  // The last argument lets the call replace a value already in the environment.
  ASSERT_EQ(::setenv("SNACKFALL_ASSETS", dir.Path().c_str(), 1), 0);
  // Both sides are normalised as text, so a stray "." or doubled slash cannot make equal paths
  // differ.
  EXPECT_EQ(content::FindAssets("snackfall"), dir.Path().lexically_normal());
  // An override naming a folder that does not exist is passed over, and the lookup goes on to the
  // build tree.
  ASSERT_EQ(::setenv("SNACKFALL_ASSETS", (dir.Path() / "missing").c_str(), 1), 0);
  // The result is kept so that the variable can be unset before the comparison and does not reach
  // later tests.
  const std::filesystem::path found = content::FindAssets("snackfall");
  ::unsetenv("SNACKFALL_ASSETS");
  EXPECT_EQ(found, std::filesystem::path(SNACKFALL_SOURCE_ASSETS).lexically_normal());
}

}  // namespace
}  // namespace sf::test

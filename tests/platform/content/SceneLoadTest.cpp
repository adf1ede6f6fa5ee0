/*
 * Loads scenes from JSON into a world and compares the resulting objects with the text. The first
 * test registers a template and a scene from memory, then checks hierarchy, poses, field values,
 * references and hook counters; the second loads a scene from a file, edits the file and loads
 * again. Registration comes before LoadSceneNow, which looks the scene up by name.
 */
#include <cmath>

#include "ContentFixtures.h"

namespace sf::test {
namespace {

// The scene test makes no clone of this; it has to be registered so that "@template:Coin" finds
// something.
constexpr const char* kCoin = R"({
  "format": 1,
  "object": { "name": "Coin", "components": [ { "type": "Marker", "value": 5 } ] }
})";

// "#later" names an object further down in the text, so a reference cannot be resolved while its
// own component is being read. The button also sits under an inactive panel, which separates the
// Awake checks from the OnEnable checks.
constexpr const char* kArcade = R"({
  "format": 1,
  "objects": [
    { "id": "player", "name": "Player", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "turn": 180,
      "components": [ { "type": "Marker", "value": 7 } ],
      "children": [
        { "id": "hand", "name": "Hand", "position": [0.5, 0.25], "angle": 30,
          "components": [ { "type": "Marker", "value": 1 } ] }
      ] },
    { "name": "Canvas", "layer": "UI", "children": [
      { "name": "PlayPanel", "active": false, "children": [
        { "name": "JumpButton", "components": [ {
          "type": "Probe", "count": -3, "speed": 2, "loud": true, "label": "Jump", "offset": [1.5, -2],
          "tint": "#ff000080", "target": "#player", "marker": "#hand", "spawn": "@template:Coin",
          "sprite": "@sprite:button", "sound": "@sound:click",
          "steps": [1, 2, 2147483647], "weights": [0.5, 1], "names": ["a", "b"], "points": [[1, 2], [3, 4]],
          "flags": [true, false], "waypoints": ["#player", null, "#later"], "spawns": ["@template:Coin", null],
          "frames": ["@sprite:a", "@sprite:b"], "ground": ["Player", "Rain"] } ] }
      ] }
    ] },
    { "id": "later", "name": "Later", "layer": "Rain", "angle": -45,
      "components": [ { "type": "Probe", "tint": [0, 0.5, 1] } ] }
  ]
})";

GameObject& Get(World& world, std::string_view name) {
  // The button is below an inactive panel, so the search has to include inactive objects.
  GameObject* o = world.FindIncludingInactive(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}

TEST_F(ContentTest, SceneBuildsObjectsFieldsReferencesAndFlags) {
  content::RegisterTemplateText(world, "Coin", kCoin, Options());
  content::RegisterSceneText(world, "Arcade", kArcade, Options());
  // The history is tested first because calling back() on an empty list is undefined.
  ASSERT_TRUE(world.LoadSceneNow("Arcade")) << (log::History().empty() ? "" : log::History().back());
  EXPECT_EQ(world.ActiveSceneName(), "Arcade");

  GameObject& player = Get(world, "Player");
  GameObject& hand = Get(world, "Hand");
  GameObject& button = Get(world, "JumpButton");
  GameObject& later = Get(world, "Later");
  EXPECT_EQ(player.Tag(), "Player");
  EXPECT_EQ(player.Layer(), 9);
  EXPECT_EQ(later.Layer(), 16);
  EXPECT_EQ(Get(world, "Canvas").Layer(), 5);
  // The hand's entry gives no layer or tag, and it gets the defaults, not its parent's layer 9 and
  // tag "Player".
  EXPECT_EQ(hand.Layer(), 0);
  EXPECT_EQ(hand.Tag(), "Untagged");
  EXPECT_EQ(player.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
  EXPECT_TRUE(player.GetTransform().Turned());
  // The hand's offset mirrors with its turned parent.
  EXPECT_EQ(hand.Parent(), &player);
  EXPECT_TRUE(hand.GetTransform().Turned());
  // The parent stands at x 1 and is turned, so the offset 0.5 counts backwards: 1 - 0.5 = 0.5.
  // Height is not mirrored: 2 + 0.25 = 2.25.
  EXPECT_FLOAT_EQ(hand.GetTransform().Position().x, 0.5f);
  EXPECT_FLOAT_EQ(hand.GetTransform().Position().y, 2.25f);
  EXPECT_FLOAT_EQ(hand.GetTransform().LocalAngle(), 30.0f);
  EXPECT_FLOAT_EQ(later.GetTransform().LocalAngle(), -45.0f);
  EXPECT_FALSE(later.GetTransform().Turned());
  EXPECT_EQ(button.Parent()->Name(), "PlayPanel");
  EXPECT_EQ(world.FindIncludingInactive("Canvas")->FindChild("PlayPanel/JumpButton"), &button);

  auto* probe = button.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, -3);
  EXPECT_EQ(probe->ground.bits, (1u << 9) | (1u << 16)) << "layer names become mask bits, above 15 too";
  EXPECT_FLOAT_EQ(probe->speed, 2.0f);
  EXPECT_TRUE(probe->loud);
  EXPECT_EQ(probe->label, "Jump");
  EXPECT_EQ(probe->offset, (Vec2{1.5f, -2.0f}));
  EXPECT_FLOAT_EQ(probe->tint.r, 1.0f);
  EXPECT_FLOAT_EQ(probe->tint.g, 0.0f);
  // The last two hex digits are alpha: 80 is 128 out of 255, about 0.502. The tolerance absorbs
  // float rounding.
  EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(probe->target, &player);
  // The field is a component pointer, so "#hand" has to end at the Marker on that object, whereas
  // "#player" above fills an object pointer.
  EXPECT_EQ(probe->marker, hand.GetComponent<Marker>());
  EXPECT_EQ(probe->spawn, world.Templates().Find("Coin"));
  EXPECT_EQ(probe->sprite.name, "button");
  EXPECT_EQ(probe->sound.name, "click");
  // The last number is the largest int. A float cannot hold it exactly, so a loader that went
  // through float would fail here.
  EXPECT_EQ(probe->steps, (std::vector<int>{1, 2, 2147483647}));
  EXPECT_EQ(probe->weights, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(probe->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(probe->points, (std::vector<Vec2>{{1, 2}, {3, 4}}));
  EXPECT_EQ(probe->flags, (std::vector<bool>{true, false}));
  // A null entry keeps its place in the list, so the third waypoint stays third.
  EXPECT_EQ(probe->waypoints, (std::vector<GameObject*>{&player, nullptr, &later}));
  EXPECT_EQ(probe->spawns, (std::vector<TemplateRef>{world.Templates().Find("Coin"), nullptr}));
  EXPECT_EQ(probe->frames, (std::vector<SpriteRef>{{"a"}, {"b"}}));

  // Fields untouched by the file keep the class's defaults.
  auto* laterProbe = later.GetComponent<Probe>();
  ASSERT_NE(laterProbe, nullptr);
  EXPECT_EQ(laterProbe->count, 42);
  EXPECT_EQ(laterProbe->label, "unset");
  EXPECT_EQ(laterProbe->target, nullptr);
  // The file gives three numbers for this colour, and alpha becomes 1.
  EXPECT_EQ(laterProbe->tint, (Color{0, 0.5f, 1, 1}));

  // Awake ran once everything was filled, even inside the inactive panel; OnEnable
  // only where the object is active.
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_TRUE(probe->sawMarkerAtAwake);
  // Seeing -3 and not the default 42 proves that the count was written before the hook.
  EXPECT_EQ(probe->sawCountAtAwake, -3);
  EXPECT_EQ(probe->enables, 0);
  EXPECT_FALSE(button.ActiveInHierarchy());
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_FALSE(Get(world, "PlayPanel").ActiveSelf());
  EXPECT_EQ(laterProbe->enables, 1);
  EXPECT_EQ(player.GetComponent<Marker>()->awakes, 1);
  EXPECT_EQ(player.GetComponent<Marker>()->enables, 1);

  Get(world, "PlayPanel").SetActive(true);
  // SetActive itself runs the hook on the descendants; no frame is run in between.
  EXPECT_EQ(probe->enables, 1);
}

TEST_F(ContentTest, SceneReloadBuildsAFreshCopyFromTheFile) {
  // The folder has to outlive both loads, because the scene file is opened again at the second
  // one.
  TempDir dir;
  const auto file = dir.Write("Menu.json", R"({"format": 1, "objects": [{"name": "Title",
      "components": [{"type": "Marker", "value": 1}]}]})");
  content::RegisterSceneFile(world, "Menu", file, std::make_shared<content::LoadOptions>(Options()));
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  GameObject* first = world.Find("Title");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<Marker>()->value, 1);

  // The file is read at every load, so an edit shows on the next one.
  dir.Write("Menu.json", R"({"format": 1, "objects": [{"name": "Title",
      "components": [{"type": "Marker", "value": 2}]}]})");
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  // A count of one shows that the second load replaced the first object instead of adding to it.
  // The object is looked up afresh because `first` belongs to the earlier load.
  EXPECT_EQ(world.Count("Title"), 1);
  EXPECT_EQ(world.Find("Title")->GetComponent<Marker>()->value, 2);
}

}  // namespace
}  // namespace sf::test

/*
 * Registers templates from JSON and checks what their clones look like, how templates refer to
 * each other, and what happens when one is replaced or malformed. RegisterTemplateText returns a
 * template even for text that turns out to be unusable; CheckTemplate is the call that reports the
 * problem, following references into other templates. Tests therefore register first, then check,
 * instantiate or load a scene that names the template.
 */
#include "ContentFixtures.h"

namespace sf::test {
namespace {

// A coin whose root points at its own child: every clone must point at its own.
constexpr const char* kCoin = R"({
  "format": 1,
  "object": {
    "name": "Coin", "tag": "Pickup", "position": [100, 100], "turn": 180, "angle": 10,
    "components": [ { "type": "Probe", "count": 9, "target": "#shine", "marker": "#shine" } ],
    "children": [
      { "id": "shine", "name": "Shine", "position": [0.5, 1], "components": [ { "type": "Marker", "value": 2 } ] },
      { "name": "Hidden", "active": false, "components": [ { "type": "Marker" } ] }
    ]
  }
})";

TEST_F(ContentTest, TemplateClonesAtAPositionWithTheirOwnReferences) {
  const Template& coin = content::RegisterTemplateText(world, "Coin", kCoin, Options());
  std::string error;
  ASSERT_TRUE(content::CheckTemplate(world, coin, error)) << error;

  GameObject& a = world.Instantiate(coin, Vec3{3, 4, 1});
  // A two-dimensional position leaves depth at 0, while the clone above takes its depth from the
  // Vec3.
  GameObject& b = world.Instantiate(coin, Vec2{-1, 0});
  EXPECT_EQ(a.Name(), "Coin(Clone)");
  EXPECT_EQ(b.Name(), "Coin(Clone)");
  EXPECT_EQ(world.Count("Coin(Clone)"), 2);
  EXPECT_EQ(a.Tag(), "Pickup");
  // The file's root pose is replaced by the place it is made at, unturned.
  EXPECT_EQ(a.GetTransform().Position(), (Vec3{3, 4, 1}));
  EXPECT_FALSE(a.GetTransform().Turned());
  EXPECT_FLOAT_EQ(a.GetTransform().Angle(), 0.0f);
  EXPECT_EQ(b.GetTransform().Position(), (Vec3{-1, 0, 0}));

  for (GameObject* clone : {&a, &b}) {
    GameObject* shine = clone->FindChild("Shine");
    ASSERT_NE(shine, nullptr);
    // The child keeps its file offset from the new place: (3.5, 5) for the first clone and (-0.5,
    // 1) for the second. Had the root kept its turn of 180, the first would be at x 2.5.
    EXPECT_EQ(shine->GetTransform().Position().xy(), (clone->GetTransform().Position().xy() + Vec2{0.5f, 1.0f}));
    auto* probe = clone->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 9);
    // The expected child is searched for under this clone, so a reference shared between the
    // clones would fail for at least one of them.
    EXPECT_EQ(probe->target, shine);
    EXPECT_EQ(probe->marker, shine->GetComponent<Marker>());
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_FALSE(clone->FindChild("Hidden")->ActiveSelf());
    // An inactive child is still awakened when the clone is made, but it is not enabled.
    EXPECT_EQ(clone->FindChild("Hidden")->GetComponent<Marker>()->awakes, 1);
    EXPECT_EQ(clone->FindChild("Hidden")->GetComponent<Marker>()->enables, 0);
  }
}

TEST_F(ContentTest, TemplatesMayNameEachOtherInACycle) {
  // Egg is registered before Hen exists; templates are checked on first use.
  content::RegisterTemplateText(world, "Egg", R"({"format": 1, "object": {"name": "Egg",
      "components": [{"type": "Probe", "spawn": "@template:Hen"}]}})", Options());
  // Hen points back at Egg and also at itself, so there is a loop of two and a loop of one.
  // Following the references without remembering visited templates would not end.
  content::RegisterTemplateText(world, "Hen", R"({"format": 1, "object": {"name": "Hen",
      "components": [{"type": "Probe", "spawn": "@template:Egg", "spawns": ["@template:Hen"]}]}})", Options());
  content::RegisterSceneText(world, "Farm", R"({"format": 1, "objects": [{"name": "Farmer",
      "components": [{"type": "Probe", "spawn": "@template:Egg"}]}]})", Options());
  ASSERT_TRUE(world.LoadSceneNow("Farm")) << log::History().back();

  const Template* egg = world.Templates().Find("Egg");
  const Template* hen = world.Templates().Find("Hen");
  // Pointers are compared: the field holds the registered template itself and not a copy.
  EXPECT_EQ(world.Find("Farmer")->GetComponent<Probe>()->spawn, egg);
  GameObject& madeEgg = world.Instantiate(*egg, Vec2{});
  EXPECT_EQ(madeEgg.GetComponent<Probe>()->spawn, hen);
  // Goes on through the reference stored in the clone, not the registry, to show that it can be
  // instantiated.
  GameObject& madeHen = world.Instantiate(*madeEgg.GetComponent<Probe>()->spawn, Vec2{});
  EXPECT_EQ(madeHen.GetComponent<Probe>()->spawn, egg);
  EXPECT_EQ(madeHen.GetComponent<Probe>()->spawns, (std::vector<TemplateRef>{hen}));
}

TEST_F(ContentTest, ReplacingATemplateReachesLaterClonesAndScenes) {
  content::RegisterTemplateText(world, "Rock", R"({"format": 1, "object": {"name": "Rock",
      "components": [{"type": "Marker", "value": 1}]}})", Options());
  content::RegisterTemplateText(world, "Thrower", R"({"format": 1, "object": {"name": "Thrower",
      "components": [{"type": "Probe", "spawn": "@template:Rock"}]}})", Options());
  GameObject& first = world.Instantiate(*world.Templates().Find("Thrower"), Vec2{});
  // Kept from before the replacement, since the registry afterwards finds just the new Rock under
  // that name.
  const Template* oldRock = first.GetComponent<Probe>()->spawn;

  content::RegisterTemplateText(world, "Rock", R"({"format": 1, "object": {"name": "Rock",
      "components": [{"type": "Marker", "value": 2}]}})", Options());
  // Thrower is not registered again, yet its next clone must point at the new Rock, so a resolved
  // reference may not be kept past a replacement.
  GameObject& second = world.Instantiate(*world.Templates().Find("Thrower"), Vec2{});
  const Template* newRock = second.GetComponent<Probe>()->spawn;
  EXPECT_NE(oldRock, newRock);
  EXPECT_EQ(newRock, world.Templates().Find("Rock"));
  // The clone made earlier still holds a template that works.
  EXPECT_EQ(world.Instantiate(*oldRock, Vec2{}).GetComponent<Marker>()->value, 1);
  EXPECT_EQ(world.Instantiate(*newRock, Vec2{}).GetComponent<Marker>()->value, 2);

  // Breaking Rock now makes Thrower unusable for a scene.
  content::RegisterTemplateText(world, "Rock", R"({"format": 1, "object": {"name": "Rock",
      "components": [{"type": "Rokc"}]}})", Options(), "Rock.json");
  std::string error;
  // Thrower's own text is still valid. The check follows its spawn field into Rock and reports the
  // fault under "Rock.json", the source name passed at registration.
  EXPECT_FALSE(content::CheckTemplate(world, *world.Templates().Find("Thrower"), error));
  EXPECT_NE(error.find("Rock.json: object \"Rock\": component Rokc: unknown component type"), std::string::npos)
      << error;
}

TEST_F(ContentTest, TemplateFileNeedsExactlyOneRootObject) {
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"format": 1, "objects": [{"name": "A"}]})", "Odd.json: unknown field \"objects\""},
      {R"({"format": 1})", "Odd.json: field \"object\": missing"},
      {R"({"format": 1, "object": [{"name": "A"}]})", "Odd.json: object 0: expected an object {...}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Each round registers under the same name and replaces the previous template, so the check
    // uses the reference returned here. No source name is passed, and the messages then start with
    // the template's name plus ".json".
    const Template& t = content::RegisterTemplateText(world, "Odd", c.json, Options());
    std::string error;
    EXPECT_FALSE(content::CheckTemplate(world, t, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sf::test

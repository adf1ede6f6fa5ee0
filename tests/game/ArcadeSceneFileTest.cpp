// The arcade, weather and dragon classes as scene files name them: every field and
// operation under its code name, the cross-scene flags at their start values, and a
// tiny level written as JSON that loads and plays.

#include "ArcadeWorld.h"
#include "arcade/ArcadeChoose.h"
#include "arcade/FoodSpawner.h"
#include "arcade/Player.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Flags.h"

namespace game::test {
namespace {

// One class as scene files spell it: its type name and the field and method names they may use.
struct Described {
  const char* type;
  std::vector<const char*> fields;
  std::vector<const char*> methods;
};

// The check goes one way: each listed name must be registered, but an extra registered name does
// not fail. Renaming a field breaks the scene files that use it, so the spellings here, odd ones
// included, are part of the file format.
TEST(ArcadeRegistration, EveryClassIsKnownWithItsFieldAndOperationNames) {
  // Both registrations must run before the lookups below, as this test has no world fixture to do
  // it.
  sf::app::RegisterEngineComponents();
  game::RegisterAll();
  const std::vector<Described> classes = {
      {"Player",
       {"_jumpForce", "_groundChecker", "Health", "_joysrick", "_checkRadius", "whatIsGround", "_slider", "LosePanel",
        "PlayPanel", "BoostSpawner", "hit", "pick", "_speedBoost", "_protectBoost", "extraJumpsValue", "_shield",
        "_shieldFX", "_speedBoostFX", "_hitFX"},
       {"Jump", "TakeDamage", "Shield"}},
      {"FoodSpawner",
       {"_food", "WinPanel", "PlayPanel", "minX", "maxX", "_interval", "_foodCountText", "TrexWave", "TRex", "TRex2",
        "_prizeCoins1", "_prizeCoins2", "coinsText"},
       {}},
      {"Food", {}, {}},
      {"enemyRight", {"_damage", "_speed", "_destroyProtect"}, {}},
      {"Enemy", {"_damage", "_health"}, {"takeDamage"}},
      {"CameraScript", {"MaxX", "MinX", "MaxY", "MinY", "Player"}, {}},
      {"BoostSpawner", {"_interval", "_boosts", "minX", "maxX"}, {"Invoke"}},
      {"Chest", {"_boosts", "interval"}, {"ToStart"}},
      {"Rain", {"Rains", "_interval", "_duration"}, {"ToStart"}},
      {"RainPvp", {"Rains", "_interval", "_duration"}, {"ToStart"}},
      {"DragonSpawn", {"_dragon1", "_dragon2", "_dragon", "minY", "maxY", "_interval"}, {}},
      {"DragonSpawnMenu", {"_dragon1", "_dragon2", "_dragon", "minY", "maxY", "_interval"}, {}},
      {"DragonSpawnSumo", {"_dragon", "minY", "maxY", "startTimeBtwAttack"}, {}},
  };
  for (const Described& d : classes) {
    const sf::TypeInfo* info = sf::ComponentRegistry::Instance().Find(d.type);
    // An unknown class ends the test because info is dereferenced next. A missing field or method
    // is just reported, so one run lists them all.
    ASSERT_NE(info, nullptr) << d.type;
    for (const char* f : d.fields) EXPECT_NE(info->FindField(f), nullptr) << d.type << "." << f;
    for (const char* m : d.methods) EXPECT_NE(info->FindMethod(m), nullptr) << d.type << "." << m;
  }
}

TEST(ArcadeRegistration, TheCrossSceneFlagsStartAtTheirValues) {
  game::RegisterAll();
  sf::FlagRegistry& flags = sf::FlagRegistry::Instance();
  // Three flags are moved off their start values first. Otherwise a ResetAll that did nothing
  // could pass on values that were still fresh.
  ArcadeChoose::MediumMode = false;
  FoodSpawner::num = 12;
  Player::isProtectBoost = true;
  flags.ResetAll();
  const std::vector<std::pair<const char*, sf::Value>> start = {
      {"ArcadeChoose.DJMode", false},        {"ArcadeChoose.BoostMode", false}, {"ArcadeChoose.MediumMode", true},
      {"ArcadeChoose.HardMode", false},      {"ArcadeChoose.RainMode", false},  {"EnemyPanel.GreenSkin", false},
      {"EnemyPanel.RedSkin", false},         {"EnemyPanel.BlueSkin", false},    {"EnemyPanel.OrangeSkin", false},
      {"Deathmatch.RainModePvp", false},     {"Deathmatch.DifficultPvpHard", false}, {"Player.isProtectBoost", false},  {"FoodSpawner.num", 0},
      {"FoodSpawner.win", false}};
  for (const auto& [name, value] : start) {
    const auto got = flags.Get(name);
    // A flag missing from the registry comes back empty, and the assertion stops the test before
    // it is dereferenced.
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(*got, value) << name;
  }
  // Reading the class members directly shows that the registry resets the variables the game
  // itself uses and not copies of them.
  EXPECT_TRUE(ArcadeChoose::MediumMode);
  EXPECT_EQ(FoodSpawner::num, 0);
  EXPECT_FALSE(Player::isProtectBoost);
}

class SceneFileTest : public ArcadeWorld {
 protected:
  // The base setup runs first because it prepares the world that the templates are registered in.
  void SetUp() override {
    ArcadeWorld::SetUp();
    std::string error;
    // The layer must be known under this name before the scene text is read, since the scene uses
    // "Ground" both as an object's layer and in whatIsGround.
    ASSERT_TRUE(options.layers.Add("Ground", 8, error)) << error;
    sf::content::RegisterTemplateText(world, "Apple", R"({"format": 1, "object": {"name": "Apple",
        "components": [{"type": "Food"}]}})", options);
    sf::content::RegisterTemplateText(world, "Dragon", R"({"format": 1, "object": {"name": "Dragon"}})", options);
  }
  // Shared by the templates and the scene, so that layer names mean the same in both.
  sf::content::LoadOptions options;
};

TEST_F(SceneFileTest, ATinyLevelWrittenAsAFileLoadsAndPlays) {
  // Switched on before the scene loads, so the Rain component finds the mode already set when it
  // starts.
  ArcadeChoose::RainMode = true;
  // The ground's top is at -0.5 + 0.5 = 0 and the hero's centre at 0.5. The feet, 0.55 below that
  // centre, end up at -0.05, and with a check radius of 0.2 they touch the ground. References use
  // "#" for an object's id, "@template:" for a template and "@sound:" for a clip, and "#feet" is
  // used before the child that carries the id.
  sf::content::RegisterSceneText(world, "Tiny", R"({"format": 1, "objects": [
    {"name": "Ground", "layer": "Ground", "position": [0, -0.5],
     "components": [{"type": "Rigidbody2D", "bodyType": "static"}, {"type": "BoxCollider2D", "size": [40, 1]}]},
    {"id": "hero", "name": "Player", "tag": "Player", "position": [0, 0.5],
     "components": [{"type": "Rigidbody2D", "fixedRotation": true, "mass": 1},
                    {"type": "BoxCollider2D"}, {"type": "AudioSource", "playOnAwake": false},
                    {"type": "Player", "_jumpForce": 5, "_groundChecker": "#feet", "Health": 5,
                     "_checkRadius": 0.2, "whatIsGround": ["Ground"], "hit": "@sound:hit",
                     "pick": "@sound:pick", "extraJumpsValue": 1}],
     "children": [{"id": "feet", "name": "GroundCheck", "position": [0, -0.55]}]},
    {"name": "Main Camera", "position": [0, 0, -10],
     "components": [{"type": "CameraScript", "MinX": -3, "MaxX": 3, "MinY": 1, "MaxY": 4}]},
    {"name": "FoodSpawner", "position": [0, 8],
     "components": [{"type": "FoodSpawner", "_food": "@template:Apple", "minX": -2, "maxX": 2, "_interval": 1}]},
    {"id": "drops", "name": "Drops", "active": false},
    {"name": "Rain", "components": [{"type": "Rain", "Rains": ["#drops"], "_interval": 1, "_duration": 100}]},
    {"name": "Sky", "position": [9, 0],
     "components": [{"type": "DragonSpawnSumo", "_dragon": ["@template:Dragon"], "minY": 2, "maxY": 2,
                     "startTimeBtwAttack": -2}]}
  ]})",
                                 options);
  ASSERT_TRUE(world.LoadSceneNow("Tiny"));
  // Half a second lets the hero settle on the ground and is shorter than the food interval of 1 s,
  // so the single apple counted below is the one dropped at the start.
  Frames(30);
  Player* hero = world.FindComponent<Player>();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->_grounded) << "the layer names of whatIsGround reach the ground test";
  hero->Jump();
  // The hero's mass is 1 and its jump force 5, so it leaves the ground at a speed of 5.
  EXPECT_NEAR(world.Find("Player")->GetComponent<sf::physics::Rigidbody2D>()->Velocity().y, 5.0f, 1e-3f);
  // The hero stands at about y 0.5, under the camera's MinY of 1, so the bound from the file
  // decides.
  EXPECT_FLOAT_EQ(world.Find("Main Camera")->GetTransform().Position().y, 1.0f);
  EXPECT_EQ(world.Count("Apple(Clone)"), 1);
  EXPECT_EQ(world.Count("Dragon(Clone)"), 1);
  RunUntil(35.0);
  // The lookup includes inactive objects so that drops which were not switched on fail the check
  // instead of giving a null pointer.
  EXPECT_TRUE(world.FindIncludingInactive("Drops")->ActiveSelf());
  EXPECT_GE(world.Count("Dragon(Clone)"), 4);
}

}  // namespace
}  // namespace game::test

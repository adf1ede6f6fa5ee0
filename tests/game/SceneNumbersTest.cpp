// Numbers a scene file gives the game's components: a price, reward or count below 0, a
// spawner interval of 0 or less, or a value past any the game uses is refused when the
// scene is read, with the object, the component and the field named; what the shipped
// scenes give is accepted.

#include <string>

#include "GameFixtures.h"
#include "platform/content/ContentLoader.h"

namespace game::test {
namespace {

using SceneNumbers = GameTest;

TEST_F(SceneNumbers, AFieldRefusesANumberTheGameCannotUse) {
  struct Case {
    const char* type;
    const char* field;
    const char* value;    // as written in the file
    const char* problem;  // part of the refusal, or "" when the value is accepted
  };
  const Case cases[] = {
      {"AradeShop", "_priceDJ", "300", ""},
      {"AradeShop", "_priceDJ", "0", ""},
      {"AradeShop", "_priceDJ", "-5", "-5 is below 0 (it cannot be negative)"},
      {"AradeShop", "_priceBoost", "-1", "-1 is below 0"},
      {"EnemyPanel", "prizeOrange", "-450", "-450 is below 0"},
      {"SkinsPanel", "prizeGem", "[10, -20]", "item 1: -20 is below 0"},
      {"SkinsPanel", "prizeGem", "[10, 20]", ""},
      {"FoodSpawner", "_interval", "0.5", ""},
      {"FoodSpawner", "_interval", "0", "0 is not above 0 (it must be positive)"},
      {"FoodSpawner", "_interval", "-1", "-1 is not above 0"},
      {"FoodSpawner", "winCount", "0", "0 is not above 0"},
      {"FoodSpawner", "_prizeCoins1", "-100", "-100 is below 0"},
      {"BoostSpawner", "_interval", "0", "is not above 0"},
      {"Chest", "interval", "-3", "is not above 0"},
      {"Rain", "_interval", "0", "is not above 0"},
      {"RainPvp", "_duration", "-2", "is not above 0"},
      {"DragonSpawn", "_interval", "0", "is not above 0"},
      {"DragonSpawnMenu", "_interval", "12", ""},
      {"EnemyPvp", "_intervalBomb", "0", "is not above 0"},
      {"EnemyPvp", "_countBombs", "-1", "is below 0"},
      {"EnemyPvp", "_respawnInterval", "-5", "is below 0"},
      {"EnemyPvp", "_respawnInterval", "0", ""},
      {"PlayerPvp", "_intervalBomb", "-0.5", "is not above 0"},
      {"Deathmatch", "_gemReward", "-50", "is below 0"},
      {"Rigidbody2D", "linearDamping", "-0.5", "-0.5 is below 0"},
      {"Rigidbody2D", "angularDamping", "-1", "is below 0"},
      {"Rigidbody2D", "mass", "-2", "is below 0"},
      {"Rigidbody2D", "gravityScale", "-1", ""},
      // Any float field: past every value the game uses, but still inside a float.
      {"FoodSpawner", "maxX", "1e30", "is larger than any value a scene needs"},
      {"FoodSpawner", "minX", "-2e6", "is larger than any value a scene needs"},
      {"FoodSpawner", "minX", "1e39", "is outside the float range"},
      {"FoodSpawner", "minX", "-1e39", "is outside the float range"},
      {"Player", "_jumpForce", "1000000", ""},
      // A shipped negative value stays valid.
      {"DragonSpawnSumo", "startTimeBtwAttack", "-3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
    const std::string text = std::string(R"({"format": 1, "objects": [{"name": "Probe", "components": [{"type": ")") +
                             c.type + "\", \"" + c.field + "\": " + c.value + "}]}]}";
    std::string error;
    const bool ok = sf::content::CheckSceneText(world, text, "numbers.json", sf::content::LoadOptions{}, error);
    if (*c.problem == '\0') {
      EXPECT_TRUE(ok) << error;
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find("numbers.json"), std::string::npos) << error;
      EXPECT_NE(error.find(std::string("\"") + c.field + "\""), std::string::npos) << error;
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
}

// Positions and angles of objects: past any place in a level is refused, with the place.
TEST_F(SceneNumbers, AnObjectIsPlacedOnlyWhereALevelCanReach) {
  struct Case {
    const char* object;  // the object's fields after its name
    const char* problem;
  };
  const Case cases[] = {
      {R"("position": [12.5, -3])", ""},
      {R"("position": [1e39, 0])", "field \"position\": 1e+39 is outside the float range"},
      {R"("position": [0, -1e39])", "is outside the float range"},
      {R"("position": [3e38, 0])", "is larger than any value a scene needs"},
      {R"("position": [0, 0, 2e6])", "is larger than any value a scene needs"},
      {R"("angle": 1e7)", "field \"angle\": expected degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string text = std::string(R"({"format": 1, "objects": [{"name": "Probe", )") + c.object + "}]}";
    std::string error;
    const bool ok = sf::content::CheckSceneText(world, text, "places.json", sf::content::LoadOptions{}, error);
    if (*c.problem == '\0') {
      EXPECT_TRUE(ok) << error;
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find("Probe"), std::string::npos) << error;
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace game::test

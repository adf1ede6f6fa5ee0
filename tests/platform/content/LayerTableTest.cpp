/*
 * Checks that a layer table parsed from JSON turns names into indices and masks and knows which
 * pairs collide, and that malformed text is refused with a message pointing at the bad entry. One
 * valid text serves the look-ups, a default-constructed table shows the starting state, and a list
 * of broken texts is paired with the messages they must produce.
 */
#include <gtest/gtest.h>

#include "platform/content/LayerTable.h"

namespace sf::content {
namespace {

// The pairs cover a layer paired with itself and two written with the higher index first, so the
// look-ups below also test symmetry and ordering.
constexpr const char* kLayers = R"({
  "format": 1,
  "layers": { "Default": 0, "Ground": 8, "Food": 11, "Rain": 16, "Top": 31 },
  "noCollision": [ ["Food", "Food"], ["Rain", "Ground"], ["Top", "Rain"] ]
})";

// The one is unsigned and 32 bits wide so that shifting it to bit 31, which "Top" needs, is well
// defined.
std::uint32_t Bit(int i) { return std::uint32_t{1} << i; }

TEST(LayerTable, NamesMasksAndPairs) {
  std::string error;
  const auto table = LayerTable::Parse(kLayers, "layers.json", error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->Index("Rain"), 16);
  EXPECT_EQ(table->Index("Top"), 31);
  EXPECT_EQ(table->Index("rain"), -1);
  EXPECT_EQ(table->Index(""), -1);
  EXPECT_EQ(table->Name(16), "Rain");
  // An unused index inside the range and one past its end both give an empty name.
  EXPECT_EQ(table->Name(3), "");
  EXPECT_EQ(table->Name(32), "");

  EXPECT_EQ(table->MaskOf({"Ground", "Rain", "Top"}), Bit(8) | Bit(16) | Bit(31));
  EXPECT_EQ(table->MaskOf({}), 0u);
  std::string unknown;
  // One unknown name fails the whole mask, although "Ground" is valid, and the message goes to the
  // optional second argument.
  EXPECT_FALSE(table->MaskOf({"Ground", "Lava"}, &unknown));
  EXPECT_EQ(unknown, "unknown layer \"Lava\"");

  EXPECT_FALSE(table->Collide(11, 11));
  // The file lists Rain before Ground; both argument orders must give the same answer.
  EXPECT_FALSE(table->Collide(8, 16));
  EXPECT_FALSE(table->Collide(16, 8));
  EXPECT_FALSE(table->Collide(31, 16));
  EXPECT_TRUE(table->Collide(11, 8));
  EXPECT_TRUE(table->Collide(16, 16));
  // Rain is excluded from Ground (8) and Top (31), so just those two bits are clear. Bit 16 stays
  // set because Rain is not paired with itself.
  EXPECT_EQ(table->CollisionMask(16), ~(Bit(8) | Bit(31)));
  // Each pair appears once, lower index first, and the list is sorted: ["Top", "Rain"] is 31 and
  // 16 in the file and comes back as {16, 31}.
  EXPECT_EQ(table->NonCollidingPairs(), (std::vector<std::pair<int, int>>{{8, 16}, {11, 11}, {16, 31}}));
  EXPECT_EQ(table->Layers().size(), 5u);
}

TEST(LayerTable, DefaultTableKnowsOnlyDefaultAndEverythingCollides) {
  const LayerTable table;
  EXPECT_EQ(table.Index("Default"), 0);
  EXPECT_EQ(table.Layers().size(), 1u);
  EXPECT_TRUE(table.NonCollidingPairs().empty());
}

TEST(LayerTable, BrokenFilesNameTheEntry) {
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"format": 1, "layers": {"Food": 40}})", "layers.json: layer \"Food\": index 40 is outside 0..31"},
      {R"({"format": 1, "layers": {"Food": -1}})", "layers.json: layer \"Food\": index -1 is outside 0..31"},
      {R"({"format": 1, "layers": {"Food": "11"}})", "layers.json: layer \"Food\": expected an index 0..31, got \"11\""},
      {R"({"format": 1, "layers": {"Food": 11, "Snack": 11}})", "layer \"Snack\": index 11 is already layer \"Food\""},
      {R"({"format": 1, "layers": {"": 3}})", "layer \"\": a layer needs a name"},
      {R"({"format": 1, "layers": [0, 1]})", "layers.json: field \"layers\": expected an object of name: index"},
      {R"({"format": 1})", "layers.json: field \"layers\": expected an object"},
      {R"({"format": 1, "layers": {"Food": 11}, "noCollision": [["Food", "Lava"]]})",
       "layers.json: field \"noCollision\": item 0: unknown layer \"Lava\""},
      {R"({"format": 1, "layers": {"Food": 11}, "noCollision": [["Food"]]})",
       "field \"noCollision\": item 0: expected a pair of layer names"},
      {R"({"format": 1, "layers": {"Food": 11}, "noCollision": {"Food": "Food"}})",
       "field \"noCollision\": expected a list of [layer, layer] pairs"},
      {R"({"format": 1, "layers": {}, "collisions": []})", "layers.json: unknown field \"collisions\""},
      {R"({"layers": {}})", "layers.json: field \"format\": missing"},
      {"{\"format\": 1,\n \"layers\": {\"Food\": 11,}}", "layers.json: invalid JSON at line 2, column 24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(LayerTable::Parse(c.json, "layers.json", error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  // A missing file is reported through the same error string, here compared whole, with the path
  // as its prefix.
  EXPECT_FALSE(LayerTable::Load("/nonexistent/layers.json", error));
  EXPECT_EQ(error, "/nonexistent/layers.json: no such file");
}

}  // namespace
}  // namespace sf::content

// Overlap-circle and ray queries against layer masks.
#include <algorithm>

#include "PhysicsKit.h"

namespace sf::physics::test {
namespace {

// Adds to the physics fixture a way to place blocks and to compare query results by name.
class QueryTest : public PhysicsTest {
 protected:
  // A static 1 x 1 m box with no body of its own.
  GameObject& Block(const std::string& name, Vec2 at, int layer = 0, bool trigger = false) {
    // With `withBody` false, Box adds no Rigidbody2D, so the Static argument has no effect here.
    GameObject& o = Box(name, at, {1.0f, 1.0f}, BodyType::Static, false, layer);
    Collider(o).SetTrigger(trigger);
    return o;
  }
  // Sorts the names so the expectations don't depend on the order in which a query reports its
  // hits.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> names;
    for (const Collider2D* c : found) names.push_back(c->Object().Name());
    std::sort(names.begin(), names.end());
    return names;
  }
  using Names_t = std::vector<std::string>;
};

TEST_F(QueryTest, OverlapCircleFindsExactlyTheShapesItTouches) {
  // The circle: radius 1 at the origin. "Near" and "Diagonal" are 0.05 and 0.07 m
  // beyond it: inside the broad phase's fattened boxes, but not touching.
  Block("Inside", {0.0f, 0.0f});
  Block("Edge", {1.4f, 0.0f});    // left face at 0.9
  Block("Near", {-1.55f, 0.0f});  // right face at -1.05
  // The centre is sqrt(1.25² + 1.25²) = 1.768 m away; less the 0.7 m radius, the gap to the origin
  // is 1.068 m.
  Object("Diagonal", {1.25f, 1.25f}).AddComponent<CircleCollider2D>().SetRadius(0.7f);
  Block("OtherLayer", {0.0f, -1.2f}, 7);
  Block("Sensor", {0.0f, 1.2f}, 0, true);
  // This box spans x -1 to 0 and y 0.4 to 1.4, so it reaches within 0.4 m of the origin. Being
  // switched off is what keeps it out of the results.
  GameObject& off = Block("Off", {-0.5f, 0.9f});
  Collider(off).SetEnabled(false);
  Block("Far", {10.0f, 0.0f});
  Steps(1);

  EXPECT_EQ(Names(physics.OverlapCircle({0.0f, 0.0f}, 1.0f)), (Names_t{"Edge", "Inside", "OtherLayer", "Sensor"}));
  // Clearing bit 7 drops "OtherLayer". The sensor stays because this form of the query reports
  // triggers.
  EXPECT_EQ(Names(physics.OverlapCircle({0.0f, 0.0f}, 1.0f, ~(1u << 7))), (Names_t{"Edge", "Inside", "Sensor"}));
  std::vector<Collider2D*> out;
  // This form fills the caller's vector and returns the count. The final false leaves triggers
  // out, so "Sensor" goes although its layer 0 is in the mask.
  EXPECT_EQ(physics.OverlapCircle({0.0f, 0.0f}, 1.0f, 1u << 0, out, false), 2u);
  EXPECT_EQ(Names(out), (Names_t{"Edge", "Inside"}));
  // Near's top face is at y = 0.5, 0.1 m below this circle's centre, and no other block is within
  // 0.2 m, so the answer is unambiguous.
  EXPECT_EQ(physics.OverlapCircleAny({-1.55f, 0.6f}, 0.2f, 1u << 0), world.Find("Near")->GetComponent<Collider2D>());
  EXPECT_EQ(physics.OverlapCircleAny({20.0f, 0.0f}, 1.0f), nullptr);
  EXPECT_EQ(physics.OverlapCircleAny({0.0f, 0.0f}, 1.0f, 1u << 3), nullptr);

  // Switched on it is found; destroyed (before it is even freed) it is not.
  Collider(off).SetEnabled(true);
  // No step runs after the switch or after the Destroy below, so queries must reflect both changes
  // at once.
  EXPECT_EQ(Names(physics.OverlapCircle({-0.8f, 1.2f}, 0.1f)), (Names_t{"Off"}));
  world.Destroy(off);
  EXPECT_EQ(Names(physics.OverlapCircle({-0.8f, 1.2f}, 0.1f)), Names_t{});
}

// The blocks lie along the x axis, with left faces at 1.5 (trigger), 3.5 and 7.5.
TEST_F(QueryTest, RaycastReturnsTheFirstHitOnTheMaskedLayers) {
  Block("Trigger", {2.0f, 0.0f}, 0, true);
  Block("Near", {4.0f, 0.0f}, 5);
  Block("Far", {8.0f, 0.0f}, 6);
  Steps(1);

  // The direction has length 2 on purpose: a distance of 3.5 and a fraction of 3.5 / 20 show that
  // its length doesn't scale the ray.
  const RaycastHit hit = physics.Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object->Name(), "Near");  // the trigger is looked past
  EXPECT_EQ(hit.collider, &Collider(*hit.object));
  EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 3.5f / 20.0f, 1e-5f);

  struct Case {
    const char* name;
    Vec2 from, direction;
    float distance;
    std::uint32_t mask;
    bool triggers;
    const char* expected;  // null: no hit
  };
  // Near's face is at 3.5, so a ray of 3.4 stops short of it.
  const Case cases[] = {
      {"mask skips the nearer", {0, 0}, {1, 0}, 20.0f, 1u << 6, false, "Far"},
      {"triggers when asked", {0, 0}, {1, 0}, 20.0f, kAllLayers, true, "Trigger"},
      {"too short", {0, 0}, {1, 0}, 3.4f, kAllLayers, false, nullptr},
      {"wrong way", {0, 0}, {-1, 0}, 20.0f, kAllLayers, false, nullptr},
      {"no layer", {0, 0}, {1, 0}, 20.0f, 1u << 9, false, nullptr},
      {"starts inside", {4.1f, 0.2f}, {0, -1}, 1.0f, kAllLayers, false, "Near"},
      {"zero direction", {0, 0}, {0, 0}, 20.0f, kAllLayers, false, nullptr},
      {"zero distance", {0, 0}, {1, 0}, 0.0f, kAllLayers, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RaycastHit h = physics.Raycast(c.from, c.direction, c.distance, c.mask, c.triggers);
    // A miss has no object to name, so the loop moves on before reading one.
    if (!c.expected) {
      EXPECT_FALSE(h);
      continue;
    }
    ASSERT_TRUE(h);
    EXPECT_EQ(h.object->Name(), c.expected);
  }
  // A ray that starts within a shape hits it at its own starting point, with fraction 0.
  const RaycastHit inside = physics.Raycast({4.1f, 0.2f}, {0.0f, -1.0f}, 1.0f);
  EXPECT_EQ(inside.fraction, 0.0f);
  EXPECT_EQ(inside.point, (Vec2{4.1f, 0.2f}));

  // Again without a step, the ray now passes Near and reaches Far.
  Collider(*world.Find("Near")).SetEnabled(false);
  EXPECT_EQ(physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f).object->Name(), "Far");
}

}  // namespace
}  // namespace sf::physics::test

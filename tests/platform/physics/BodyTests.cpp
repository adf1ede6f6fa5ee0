// Bodies: following the transform both ways, mass, body types, time scale, mirroring.
#include "PhysicsKit.h"
#include "platform/core/Log.h"

namespace sf::physics::test {
namespace {

using BodyTest = PhysicsTest;

/// Sets a field the way a scene file does: by its code name, through the registry.
void SetField(Component& c, const std::string& field, const Value& value) {
  // The lookup below needs the types registered, and a test may call this helper before anything
  // else has done so. An ASSERT that fails in here leaves only the helper; the calling test goes
  // on.
  RegisterComponents();
  const TypeInfo* info = ComponentRegistry::Instance().Find(c.TypeName());
  ASSERT_NE(info, nullptr) << c.TypeName();
  const FieldInfo* f = info->FindField(field);
  ASSERT_NE(f, nullptr) << c.TypeName() << "." << field;
  ASSERT_TRUE(f->Set(c, value)) << c.TypeName() << "." << field;
}

TEST_F(BodyTest, MovingTheObjectTeleportsItsBodyAwakeOrAsleep) {
  for (bool letItSleep : {false, true}) {
    SCOPED_TRACE(letItSleep ? "asleep" : "awake");
    Ground();
    GameObject& box = Box("Box", {0.0f, 0.3f}, {0.5f, 0.5f}, BodyType::Dynamic);
    Steps(5);
    if (letItSleep) {
      // Box2D does not move a sleeping body, so without being woken by the teleport the box would
      // hang at its new place.
      ASSERT_TRUE(StepUntil([&] { return !Body(box).IsAwake(); }));
    }
    ASSERT_NEAR(box.GetTransform().Position().y, 0.25f, 0.03f);

    box.GetTransform().SetPosition(Vec2{4.0f, 3.0f});
    // Read before any further step: the body must report the new place at once.
    EXPECT_EQ(Body(box).Position(), (Vec2{4.0f, 3.0f}));
    EXPECT_TRUE(Body(box).IsAwake());
    Steps(5);
    EXPECT_NEAR(box.GetTransform().Position().x, 4.0f, 1e-4f);
    EXPECT_LT(box.GetTransform().Position().y, 2.95f);  // falling from the new place
    ASSERT_TRUE(StepUntil([&] { return Rec(box).stays > 0 && box.GetTransform().Position().y < 0.3f; }));
    world.Clear();
  }
}

TEST_F(BodyTest, TeleportKeepsTheVelocity) {
  GameObject& box = Box("Box", {0.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
  // Without gravity or contacts the speed stays constant, so the end position can be worked out
  // exactly.
  Body(box).SetGravityScale(0.0f);
  Body(box).SetVelocity({3.0f, 0.0f});
  Steps(1);
  box.GetTransform().SetPosition(Vec2{-10.0f, 0.0f});
  Steps(50);
  // Counts only the 50 steps after the move; the distance covered in the step before it is lost
  // with the old position.
  EXPECT_NEAR(box.GetTransform().Position().x, -10.0f + 3.0f * 50 * kStep, 1e-3f);
}

TEST_F(BodyTest, TurnedObjectsMirrorTheColliderOffset) {
  struct Case {
    const char* name;
    bool turnAtStart;
    bool turnLater;
    bool turnedParent;
  };
  const Case cases[] = {
      {"turned when made", true, false, false},
      {"turned at run time", false, true, false},
      {"child of a turned parent", false, false, true},
      {"not turned", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = c.turnedParent ? &Object("Parent", {0.0f, 0.0f}) : nullptr;
    if (parent) parent->GetTransform().SetLocalTurned(true);
    GameObject& o = world.CreateObject("Mirrored", parent);
    // Sets the world position after parenting, so all four cases put the object at the same spot
    // and only the facing differs.
    o.GetTransform().SetPosition(Vec2{0.0f, 5.0f});
    auto& rb = o.AddComponent<Rigidbody2D>();
    // Kinematic, so that it does not fall away from the points queried below.
    rb.SetBodyType(BodyType::Kinematic);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({0.5f, 0.5f});
    box.SetOffset({1.0f, 0.0f});
    if (c.turnAtStart) o.GetTransform().SetLocalTurned(true);
    Steps(1);
    // By now the body and its shape have been through a step, so turning has to rebuild or move a
    // shape that already exists.
    if (c.turnLater) o.GetTransform().SetLocalTurned(true);
    const bool mirrored = c.turnAtStart || c.turnLater || c.turnedParent;
    // The object's own flag is unset in the parent case, so Turned has to take the parent's into
    // account.
    EXPECT_EQ(o.GetTransform().Turned(), mirrored);
    // The box is 0.5 wide and 1 off centre, so it covers x 0.75 to 1.25, or -1.25 to -0.75 when
    // mirrored. Asking on both sides also catches a shape left behind on the old one.
    EXPECT_EQ(physics.OverlapCircleAny({-1.0f, 5.0f}, 0.1f) == &box, mirrored);
    EXPECT_EQ(physics.OverlapCircleAny({1.0f, 5.0f}, 0.1f) == &box, !mirrored);
    world.Clear();
  }
}

TEST_F(BodyTest, ZeroDensityInTheFileStillGivesMassAndExplicitMassWins) {
  struct Case {
    const char* name;
    float mass;      // the body's "mass" field
    float expected;  // kg: a 0.5 x 0.5 m box at the density of 1 that a zero stands for
  };
  // Box2D alone would give a massless dynamic body 1 kg: the quarter shows the density.
  const Case cases[] = {{"from density", 0.0f, 0.25f}, {"explicit mass", 2.5f, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Object("Crate", {0.0f, 0.0f});
    auto& rb = o.AddComponent<Rigidbody2D>();
    SetField(rb, "bodyType", std::string("dynamic"));
    SetField(rb, "mass", c.mass);
    SetField(rb, "gravityScale", 0.0f);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({0.5f, 0.5f});
    SetField(box, "density", 0.0f);
    // No step has run yet; mass and impulses must already work after this call.
    world.Wake();
    EXPECT_NEAR(rb.Mass(), c.expected, 1e-5f);
    rb.AddImpulse({0.0f, 3.0f});  // kg*m/s
    // An impulse changes velocity by impulse / mass: 3 / 0.25 = 12 m/s for the first case and 3 /
    // 2.5 = 1.2 m/s for the second.
    EXPECT_NEAR(rb.Velocity().y, 3.0f / c.expected, 1e-4f);
    Steps(10);
    EXPECT_NEAR(o.GetTransform().Position().y, 10 * kStep * 3.0f / c.expected, 1e-3f);
    world.Clear();
  }
}

TEST_F(BodyTest, BodyTypeComesFromTheFileAndChangesAtRunTime) {
  struct Case {
    std::string text;
    BodyType expected;
    bool falls;
    bool logsError;
  };
  // "Kinematic" shows that case does not matter. An unknown word falls back to dynamic and is
  // logged with the word in the message.
  const Case cases[] = {{"dynamic", BodyType::Dynamic, true, false},
                        {"Kinematic", BodyType::Kinematic, false, false},
                        {"static", BodyType::Static, false, false},
                        {"wobbly", BodyType::Dynamic, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The log history outlasts a case, so lines from earlier ones must not be counted.
    log::ClearHistory();
    GameObject& o = Object("Thing", {0.0f, 10.0f});
    auto& rb = o.AddComponent<Rigidbody2D>();
    SetField(rb, "bodyType", c.text);
    o.AddComponent<BoxCollider2D>();
    Steps(10);
    EXPECT_EQ(rb.Type(), c.expected);
    EXPECT_EQ(o.GetTransform().Position().y < 9.9f, c.falls);
    bool logged = false;
    for (const std::string& line : log::History()) logged = logged || line.find("wobbly") != std::string::npos;
    EXPECT_EQ(logged, c.logsError);

    rb.SetBodyType(BodyType::Static);
    const float y = o.GetTransform().Position().y;
    Steps(10);
    // Compared exactly: a static body must not move at all, even though it was falling just before
    // in the dynamic cases.
    EXPECT_EQ(o.GetTransform().Position().y, y);
    rb.SetBodyType(BodyType::Dynamic);
    Steps(10);
    // Back to dynamic, the body must pick up gravity again without being moved or woken by the
    // test.
    EXPECT_LT(o.GetTransform().Position().y, y - 0.1f);
    world.Clear();
  }
}

TEST_F(BodyTest, TimeScaleZeroFreezesBodies) {
  GameObject& box = Box("Box", {0.0f, 10.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
  Body(box).SetVelocity({2.0f, 0.0f});
  Steps(5);
  const Vec3 before = box.GetTransform().Position();
  const Vec2 velocity = Body(box).Velocity();
  // The step count tells a world that took no steps from one that stepped without moving anything.
  const auto steps = physics.StepCount();
  world.Time().timeScale = 0.0f;
  Steps(30);
  // Exact equality is right here, as no step may touch the values, not even with a zero time step.
  EXPECT_EQ(box.GetTransform().Position(), before);
  EXPECT_EQ(Body(box).Velocity(), velocity);
  EXPECT_EQ(physics.StepCount(), steps);
  world.Time().timeScale = 1.0f;
  // One frame is enough to show movement, because the velocity was kept through the freeze.
  Steps(1);
  EXPECT_NE(box.GetTransform().Position(), before);
}

TEST_F(BodyTest, BodyAddedLaterTakesOverTheObjectsColliders) {
  Ground();
  GameObject& o = Object("Late", {0.0f, 3.0f});
  auto& box = o.AddComponent<BoxCollider2D>();
  box.SetSize({0.5f, 0.5f});
  Steps(10);
  // The static body that holds a lone collider is internal, so the collider reports no
  // Rigidbody2D.
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);
  EXPECT_EQ(o.GetTransform().Position().y, 3.0f);  // its own static body holds it up

  auto& rb = o.AddComponent<Rigidbody2D>();
  Steps(100);
  EXPECT_EQ(box.AttachedRigidbody(), &rb);
  // It has fallen from 3 and rests with its centre half its height, 0.25, above the ground: the
  // shape now belongs to the new body and no longer to the static one.
  EXPECT_NEAR(o.GetTransform().Position().y, 0.25f, 0.03f);
}

TEST_F(BodyTest, ObjectWithoutBodyFollowsCodeMoves) {
  GameObject& wall = Box("Wall", {0.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static, false);
  Steps(1);
  wall.GetTransform().SetPosition(Vec2{10.0f, 0.0f});
  // Queried with no step after the move, so the shape must already be gone from the old place and
  // present at the new one.
  EXPECT_EQ(physics.OverlapCircleAny({0.0f, 0.0f}, 0.1f), nullptr);
  EXPECT_EQ(physics.OverlapCircleAny({10.0f, 0.0f}, 0.1f), &Collider(wall));
}

}  // namespace
}  // namespace sf::physics::test

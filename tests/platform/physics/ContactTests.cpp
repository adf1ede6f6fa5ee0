// Contact and trigger hooks, stepped through World::Frame.
#include "PhysicsKit.h"

namespace sf::physics::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, FallingBoxBeginsOnceStaysInLaterStepsAndStopsWhenItLeaves) {
  GameObject& ground = Ground();
  GameObject& box = Box("Box", {0.0f, 1.0f}, {0.5f, 0.5f}, BodyType::Dynamic);

  ASSERT_TRUE(StepUntil([&] { return Rec(box).begins > 0; }));
  // Both parties are told, in the same step, with each other as the other party.
  EXPECT_EQ(Rec(box).begins, 1);
  EXPECT_EQ(Rec(ground).begins, 1);
  EXPECT_EQ(Rec(box).stays, 0);
  EXPECT_EQ(Rec(ground).stays, 0);
  EXPECT_EQ(Rec(box).lastBegin.other, &ground);
  EXPECT_EQ(Rec(box).lastBegin.collider, &Collider(box));
  EXPECT_EQ(Rec(box).lastBegin.otherCollider, &Collider(ground));
  EXPECT_EQ(Rec(ground).lastBegin.other, &box);
  // The normal points from the told party toward the other; the point is on the face.
  EXPECT_NEAR(Rec(box).lastBegin.normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(Rec(ground).lastBegin.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(Rec(box).lastBegin.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(Rec(box).lastBegin.point.x, 0.0f, 0.3f);

  Steps(10);
  EXPECT_EQ(Rec(box).stays, 10);
  EXPECT_EQ(Rec(ground).stays, 10);
  EXPECT_EQ(Rec(box).begins, 1);
  EXPECT_EQ(Rec(ground).lastStay.other, &box);

  // Lifted clear: no more stays; falling back begins a new contact.
  box.GetTransform().SetPosition(Vec2{0.0f, 3.0f});
  Steps(1);
  const int staysWhenLifted = Rec(box).stays;
  Steps(3);
  EXPECT_EQ(Rec(box).stays, staysWhenLifted);
  EXPECT_EQ(Rec(ground).stays, staysWhenLifted);
  ASSERT_TRUE(StepUntil([&] { return Rec(box).begins == 2; }));
  EXPECT_EQ(Rec(ground).begins, 2);
}

TEST_F(ContactTest, BoxOnAChildColliderTellsBothTheColliderAndTheBodyObject) {
  Ground();
  GameObject& hero = Object("Hero", {0.0f, 1.0f});
  hero.AddComponent<Rigidbody2D>();
  hero.AddComponent<Recorder>();
  GameObject& feet = world.CreateObject("Feet", &hero);
  feet.GetTransform().SetLocalPosition(Vec3{0.0f, -0.5f, 0.0f});
  feet.AddComponent<BoxCollider2D>().SetSize({0.4f, 0.2f});
  feet.AddComponent<Recorder>();

  ASSERT_TRUE(StepUntil([&] { return Rec(feet).begins > 0; }));
  EXPECT_EQ(Rec(hero).begins, 1);
  EXPECT_EQ(Rec(hero).lastBegin.collider, feet.GetComponent<BoxCollider2D>());
  EXPECT_EQ(Body(hero).Colliders().size(), 1u);
  // The shape rides on the parent's body: the hero stops with its feet on the ground.
  Steps(30);
  EXPECT_NEAR(hero.GetTransform().Position().y, 0.6f, 0.03f);
}

TEST_F(ContactTest, StayHookThatEndsAnotherContactStopsItsStayInTheSameStep) {
  GameObject& ground = Ground();
  GameObject& a = Box("A", {-2.0f, 0.25f}, {0.5f, 0.5f}, BodyType::Dynamic);
  GameObject& b = Box("B", {2.0f, 0.25f}, {0.5f, 0.5f}, BodyType::Dynamic);
  // On the ground's first stay of a step, the other box is made kinematic: its contact
  // with the ground ends at once, and its stay, still to come in that step, is not told.
  GameObject* victim = nullptr;
  int victimStays = -1, groundStays = -1;
  Rec(ground).onStay = [&](const Contact& c) {
    if (victim) return;
    victim = c.other == &a ? &b : &a;
    Body(*victim).SetBodyType(BodyType::Kinematic);
    victimStays = Rec(*victim).stays;
    groundStays = Rec(ground).stays;
  };
  ASSERT_TRUE(StepUntil([&] { return victim != nullptr; }, 10));
  EXPECT_EQ(Rec(*victim).stays, victimStays);
  EXPECT_EQ(Rec(ground).stays, groundStays);
  Steps(3);
  EXPECT_EQ(Rec(*victim).stays, victimStays);
  EXPECT_EQ(Rec(ground).stays, groundStays + 3);  // the one box left
}

TEST_F(ContactTest, TriggerReportsEnterAndExitToBothAndPushesNothing) {
  GameObject& zone = Box("Zone", {0.0f, 5.0f}, {2.0f, 1.0f}, BodyType::Static, false);
  Collider(zone).SetTrigger(true);
  GameObject& ball = Object("Ball", {0.0f, 8.0f});
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>().SetRadius(0.25f);
  ball.AddComponent<Recorder>();

  ASSERT_TRUE(StepUntil([&] { return Rec(ball).enters > 0; }));
  EXPECT_EQ(Rec(zone).enters, 1);
  EXPECT_EQ(Rec(ball).lastEnter.other, &zone);
  EXPECT_EQ(Rec(zone).lastEnter.other, &ball);
  ASSERT_TRUE(StepUntil([&] { return Rec(ball).exits > 0; }));
  EXPECT_EQ(Rec(zone).exits, 1);
  EXPECT_EQ(Rec(ball).enters, 1);
  EXPECT_LT(ball.GetTransform().Position().y, 4.0f);  // fell straight through
  EXPECT_EQ(Rec(ball).begins + Rec(ball).stays + Rec(zone).begins + Rec(zone).stays, 0);
}

TEST_F(ContactTest, TriggerBetweenKinematicAndStaticBodiesReportsNothing) {
  // Box2D makes no contact between two bodies of which none is dynamic.
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, BodyType::Static, false);
  Collider(zone).SetTrigger(true);
  GameObject& mover = Box("Mover", {-5.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Kinematic);
  Body(mover).SetVelocity({5.0f, 0.0f});
  Steps(100);
  EXPECT_GT(mover.GetTransform().Position().x, 2.0f);
  EXPECT_EQ(Rec(zone).enters + Rec(mover).enters, 0);
}

TEST_F(ContactTest, SwitchedOffCollidersTouchNothingUntilSwitchedOn) {
  struct Case {
    const char* name;
    std::function<void(GameObject& ground, bool on)> switchGround;
  };
  const Case cases[] = {
      {"collider SetEnabled", [](GameObject& g, bool on) { Collider(g).SetEnabled(on); }},
      {"object SetActive", [](GameObject& g, bool on) { g.SetActive(on); }},
      {"body SetEnabled", [](GameObject& g, bool on) { Body(g).SetEnabled(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0.0f, 0.3f}, {0.5f, 0.5f}, BodyType::Dynamic);
    ASSERT_TRUE(StepUntil([&] { return Rec(box).stays > 2; }));

    // Off while touching: the contact ends and the box falls through.
    c.switchGround(ground, false);
    const int stays = Rec(box).stays;
    Steps(20);
    EXPECT_EQ(Rec(box).stays, stays);
    EXPECT_EQ(Rec(ground).stays, stays);
    EXPECT_LT(box.GetTransform().Position().y, -0.5f);

    // Put back overlapping and held still, nothing moves that would make Box2D look
    // at the pair again: switching on alone must bring the contact back.
    Body(box).SetGravityScale(0.0f);
    Body(box).SetVelocity({0.0f, 0.0f});
    box.GetTransform().SetPosition(Vec2{0.0f, 0.2f});
    Steps(5);
    EXPECT_EQ(Rec(box).begins, 1);
    c.switchGround(ground, true);
    Steps(3);
    EXPECT_EQ(Rec(box).begins, 2);
    EXPECT_EQ(Rec(ground).begins, 2);
    world.Clear();
  }
}

TEST_F(ContactTest, LayerMatrixBlocksPairsOnAnyOfTheThirtyTwoLayers) {
  struct Case {
    int boxLayer, groundLayer;
    bool blocked;
  };
  physics.SetLayersCollide(20, 30, false);
  physics.SetLayersCollide(3, 17, false);
  const Case cases[] = {{20, 30, true}, {30, 20, true}, {3, 17, true}, {20, 31, false}, {4, 30, false}, {3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.boxLayer) + " on " + std::to_string(c.groundLayer));
    GameObject& ground = Ground(c.groundLayer);
    GameObject& box = Box("Box", {0.0f, 0.5f}, {0.5f, 0.5f}, BodyType::Dynamic, true, c.boxLayer);
    Steps(40);
    EXPECT_EQ(Rec(box).begins, c.blocked ? 0 : 1);
    EXPECT_EQ(Rec(ground).begins, c.blocked ? 0 : 1);
    EXPECT_EQ(box.GetTransform().Position().y < -1.0f, c.blocked);
    world.Clear();
  }
  EXPECT_FALSE(physics.LayersCollide(30, 20));
  EXPECT_TRUE(physics.LayersCollide(20, 31));
}

TEST_F(ContactTest, HooksMayChangeTheWorld) {
  struct Case {
    const char* name;
    std::function<void(PhysicsTest& t, GameObject& box, const Contact& c)> onBoxBegin;
    std::function<void(PhysicsTest& t, GameObject& box, GameObject& ground)> check;
  };
  const Case cases[] = {
      {"destroy the other", [](PhysicsTest&, GameObject&, const Contact& c) { c.other->GetWorld().Destroy(*c.other); },
       [](PhysicsTest& t, GameObject& box, GameObject&) {
         EXPECT_EQ(t.world.Find("Ground"), nullptr);
         EXPECT_LT(box.GetTransform().Position().y, -1.0f);
       }},
      {"destroy itself", [](PhysicsTest&, GameObject& box, const Contact&) { box.GetWorld().Destroy(box); },
       [](PhysicsTest& t, GameObject&, GameObject& ground) {
         EXPECT_EQ(t.world.Find("Box"), nullptr);
         EXPECT_EQ(Rec(ground).stays, 0);
       }},
      {"make bodies",
       [](PhysicsTest& t, GameObject&, const Contact&) {
         if (t.world.Find("Spawn")) return;
         t.Box("Spawn", {3.0f, 1.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
       },
       [](PhysicsTest& t, GameObject&, GameObject&) {
         GameObject* spawn = t.world.Find("Spawn");
         ASSERT_NE(spawn, nullptr);
         EXPECT_EQ(Rec(*spawn).begins, 1);
       }},
      {"make static", [](PhysicsTest&, GameObject& box, const Contact&) { Body(box).SetBodyType(BodyType::Static); },
       [](PhysicsTest&, GameObject& box, GameObject&) {
         EXPECT_EQ(Body(box).Type(), BodyType::Static);
         EXPECT_EQ(Body(box).Velocity(), (Vec2{0.0f, 0.0f}));
       }},
      {"switch the collider off and teleport",
       [](PhysicsTest&, GameObject& box, const Contact&) {
         Collider(box).SetEnabled(false);
         box.GetTransform().SetPosition(Vec2{5.0f, 2.0f});
       },
       [](PhysicsTest&, GameObject& box, GameObject&) { EXPECT_LT(box.GetTransform().Position().y, -1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0.0f, 1.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
    Rec(box).onBegin = [&](const Contact& contact) { c.onBoxBegin(*this, box, contact); };
    Steps(80);
    c.check(*this, box, ground);
    world.Clear();
  }
}

TEST_F(ContactTest, DestroyedPartyGetsNoHooksButStaysReadableAsTheOther) {
  // Each party destroys the other on contact: whoever is told first wins, the loser is
  // told nothing, and the winner still reads the loser.
  GameObject& ground = Ground();
  GameObject& box = Box("Box", {0.0f, 1.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
  for (GameObject* o : {&ground, &box})
    Rec(*o).onBegin = [](const Contact& c) { c.other->GetWorld().Destroy(*c.other); };
  Steps(60);
  const bool groundWon = world.Find("Ground") != nullptr;
  EXPECT_NE(groundWon, world.Find("Box") != nullptr);
  const Recorder& winner = Rec(groundWon ? ground : box);
  EXPECT_EQ(winner.begins, 1);
  EXPECT_EQ(winner.stays, 0);
  EXPECT_EQ(winner.lastOtherName, groundWon ? "Box" : "Ground");
}

TEST_F(ContactTest, TriggerExitsFromOutsideTheStepAreQueuedAndDroppedForFreedColliders) {
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {4.0f, 4.0f}, BodyType::Static, false);
  Collider(zone).SetTrigger(true);
  GameObject& a = Box("A", {-1.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
  GameObject& b = Box("B", {1.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Dynamic);
  Body(a).SetGravityScale(0.0f);
  Body(b).SetGravityScale(0.0f);
  ASSERT_TRUE(StepUntil([&] { return Rec(zone).enters == 2; }));

  // Making a body static ends its sensor contacts at once, outside any step.
  Body(a).SetBodyType(BodyType::Static);
  Body(b).SetBodyType(BodyType::Static);
  EXPECT_EQ(Rec(zone).exits, 0);  // queued, not told inside the call
  world.Destroy(b);
  world.Time().timeScale = 0.0f;  // a frame without steps frees B before the exits go out
  Steps(1);
  world.Time().timeScale = 1.0f;
  GameObject& c = Box("C", {50.0f, 50.0f}, {0.5f, 0.5f}, BodyType::Static, false);  // may reuse B's place
  Steps(2);
  EXPECT_EQ(Rec(a).exits, 1);
  EXPECT_EQ(Rec(zone).exits, 1);
  EXPECT_EQ(Rec(zone).lastExit.other, &a);
  EXPECT_EQ(Rec(c).exits, 0);
}

class StayCounter : public Component {
  SF_COMPONENT(StayCounter)
  void OnContactStay(const Contact& c) override {
    ++stays;
    lastOther = c.other;
  }
  int stays = 0;
  GameObject* lastOther = nullptr;
};

class BeginCounter : public Component {
  SF_COMPONENT(BeginCounter)
  void OnContactBegin(const Contact&) override { ++begins; }
  int begins = 0;
};

// Lasting contacts are told only where a component has the stay hook, and that is
// asked afresh at every step: a party without one, or that gains one later, or whose
// hook sits on its body's object, each gets what it would if every stay were told.
TEST_F(ContactTest, StaysReachEveryComponentWithTheHookWhereverItSitsAndWhenEverItCame) {
  GameObject& ground = Object("Ground", {0.0f, -0.5f});
  ground.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});
  auto& groundBegins = ground.AddComponent<BeginCounter>();

  // A box whose stays only its own component wants.
  GameObject& box = Object("Box", {-5.0f, 1.0f});
  box.AddComponent<Rigidbody2D>();
  box.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
  auto& boxStays = box.AddComponent<StayCounter>();

  // A hero whose collider sits on a child with no component; the body object wants stays.
  GameObject& hero = Object("Hero", {5.0f, 1.0f});
  hero.AddComponent<Rigidbody2D>().SetFixedRotation(true);
  auto& heroStays = hero.AddComponent<StayCounter>();
  GameObject& feet = world.CreateObject("Feet", &hero);
  feet.GetTransform().SetLocalPosition(Vec3{0.0f, -0.5f, 0.0f});
  feet.AddComponent<BoxCollider2D>().SetSize({0.4f, 0.2f});

  // A crate nobody listens to, until a component is added while it rests.
  GameObject& crate = Object("Crate", {0.0f, 1.0f});
  crate.AddComponent<Rigidbody2D>();
  crate.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});

  ASSERT_TRUE(StepUntil([&] { return groundBegins.begins == 3; }));
  Steps(1);  // everything resting has begun before this step
  boxStays.stays = heroStays.stays = 0;
  Steps(10);
  EXPECT_EQ(boxStays.stays, 10);
  EXPECT_EQ(boxStays.lastOther, &ground);
  EXPECT_EQ(heroStays.stays, 10) << "the body's object hears of its child collider's stays";
  EXPECT_EQ(heroStays.lastOther, &ground);

  auto& late = crate.AddComponent<StayCounter>();
  world.Wake();
  Steps(5);
  EXPECT_GE(late.stays, 4) << "a stay hook that came during the contact is told of it";
  EXPECT_EQ(late.lastOther, &ground);
  EXPECT_EQ(boxStays.stays, 15);
}

}  // namespace
}  // namespace sf::physics::test

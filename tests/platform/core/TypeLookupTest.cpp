#include <gtest/gtest.h>

#include "core/CoreFixtures.h"

// Lookups by type (GetComponent, FindComponent, GetSystem) answer from tables by class;
// the answers must be those of dynamic_cast, whatever order the questions come in.
namespace sf {
namespace {

class Shape : public Component {
 public:
  int sides = 0;
};
class Square final : public Shape {
  SF_COMPONENT(Square)
  static void Describe(TypeBuilder<Square>&) {}
};
class Circle final : public Shape {
  SF_COMPONENT(Circle)
  static void Describe(TypeBuilder<Circle>&) {}
};
class Plain : public Component {
  SF_COMPONENT(Plain)
  static void Describe(TypeBuilder<Plain>&) {}
};
// Derives from a declared class without declaring itself: it must not be taken for a
// Plain's table, nor a Plain for it.
class Undeclared : public Plain {};

TEST(TypeLookup, ComponentsAreFoundByTheirClassOrABaseAndNeverByAnother) {
  EngineWorld world;
  GameObject& a = world.CreateObject("A");
  auto& plain = a.AddComponent<Plain>();
  auto& square = a.AddComponent<Square>();
  GameObject& b = world.CreateObject("B");
  auto& undeclared = b.AddComponent<Undeclared>();
  auto& circle = b.AddComponent<Circle>();

  // Each question twice: the first learns, the second reads what was learnt.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.GetComponent<Shape>(), &square) << "a base finds the derived class";
    EXPECT_EQ(b.GetComponent<Shape>(), &circle);
    EXPECT_EQ(a.GetComponent<Square>(), &square);
    EXPECT_EQ(a.GetComponent<Circle>(), nullptr) << "a sibling class is not taken";
    EXPECT_EQ(b.GetComponent<Square>(), nullptr);
    EXPECT_EQ(b.GetComponent<Undeclared>(), &undeclared);
    EXPECT_EQ(a.GetComponent<Undeclared>(), nullptr) << "a Plain is not the class derived from it";
    EXPECT_EQ(b.GetComponent<Plain>(), &undeclared) << "the derived class is a Plain";
    EXPECT_EQ(a.GetComponent<Plain>(), &plain);
    EXPECT_EQ(a.GetComponent<Component>(), &plain) << "the first component of all";
    EXPECT_EQ(world.FindComponent<Circle>(), &circle);
    EXPECT_EQ(world.FindComponent<Undeclared>(), &undeclared);
  }
  GameObject& parent = world.CreateObject("Parent");
  b.SetParent(&parent);
  EXPECT_EQ(parent.GetComponentInChildren<Shape>(), &circle);
  EXPECT_EQ(parent.GetComponentInChildren<Square>(), nullptr);
}

struct Physics : System {};
struct Sound : System {};
struct LoudSound final : Sound {};

TEST(TypeLookup, SystemsAreFoundByClassAndANewSystemIsSeenAtOnce) {
  EngineWorld world;
  EXPECT_EQ(world.GetSystem<Sound>(), nullptr);
  EXPECT_EQ(world.GetSystem<Sound>(), nullptr) << "a remembered miss";
  auto& physics = world.AddSystem(std::make_unique<Physics>());
  EXPECT_EQ(world.GetSystem<Physics>(), &physics);
  EXPECT_EQ(world.GetSystem<Sound>(), nullptr);
  auto& loud = world.AddSystem(std::make_unique<LoudSound>());
  EXPECT_EQ(world.GetSystem<Sound>(), &loud) << "a miss is forgotten when a system is added";
  EXPECT_EQ(world.GetSystem<LoudSound>(), &loud);
  EXPECT_EQ(world.GetSystem<Physics>(), &physics);
  EXPECT_EQ(world.GetSystem<System>(), &physics) << "the first system of all";
}

}  // namespace
}  // namespace sf

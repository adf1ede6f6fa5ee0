#pragma once

// A real World with physics, small scenes built in code, and a component that counts
// the contact hooks it is given.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineWorld.h"
#include "platform/physics/Physics.h"

namespace sf::physics::test {

/// Counts hooks and keeps the last contact of each kind; optional reactions run inside.
class Recorder : public Component {
  SF_COMPONENT(Recorder)

  void OnContactBegin(const Contact& c) override { Record(c, begins, lastBegin, onBegin); }
  void OnContactStay(const Contact& c) override { Record(c, stays, lastStay, onStay); }
  void OnTriggerEnter(const Contact& c) override { Record(c, enters, lastEnter, onEnter); }
  void OnTriggerExit(const Contact& c) override { Record(c, exits, lastExit, onExit); }

  int begins = 0, stays = 0, enters = 0, exits = 0;
  Contact lastBegin, lastStay, lastEnter, lastExit;
  std::string lastOtherName;
  std::function<void(const Contact&)> onBegin, onStay, onEnter, onExit;

 private:
  void Record(const Contact& c, int& count, Contact& last, const std::function<void(const Contact&)>& react) {
    ++count;
    last = c;
    lastOtherName = c.other->Name();  // the other party must stay readable
    if (react) react(c);
  }
};

class PhysicsTest : public ::testing::Test {
 public:
  static constexpr float kStep = 0.02f;

  GameObject& Object(const std::string& name, Vec2 position, int layer = 0) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(Vec3{position.x, position.y, 0.0f});
    o.SetLayer(layer);
    return o;
  }
  /// A box object with a collider, a body of `type` unless `withBody` is false, and a Recorder.
  GameObject& Box(const std::string& name, Vec2 position, Vec2 size, BodyType type, bool withBody = true,
                  int layer = 0) {
    GameObject& o = Object(name, position, layer);
    if (withBody) o.AddComponent<Rigidbody2D>().SetBodyType(type);
    o.AddComponent<BoxCollider2D>().SetSize(size);
    o.AddComponent<Recorder>();
    return o;
  }
  /// Static ground 40 m wide, top face at y = 0.
  GameObject& Ground(int layer = 0) { return Box("Ground", {0.0f, -0.5f}, {40.0f, 1.0f}, BodyType::Static, true, layer); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  /// Steps until `done` holds, at most `limit` steps; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world.Frame(kStep);
    }
    return done();
  }

  static Recorder& Rec(GameObject& o) { return *o.GetComponent<Recorder>(); }
  static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
  static BoxCollider2D& Collider(GameObject& o) { return *o.GetComponent<BoxCollider2D>(); }

  EngineWorld world;
  PhysicsSystem& physics = Install(world);
};

}  // namespace sf::physics::test

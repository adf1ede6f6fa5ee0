#pragma once

// Private to src/platform/physics: the Box2D side of the physics system. Nothing
// outside this folder includes it.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ContactIndex.h"

namespace sf::physics {

class Collider2D;
class Rigidbody2D;

namespace detail {

constexpr float kDegreesToRadians = kPi / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / kPi;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// A shape to hand to Box2D; colliders fill one of the two.
struct ShapeData {
  b2PolygonShape polygon;
  b2CircleShape circle;
  bool isCircle = false;
  b2Shape* Get() { return isCircle ? static_cast<b2Shape*>(&circle) : &polygon; }
};

/// A collider named by slot and generation: events keep these instead of pointers, so
/// that an event whose collider has been freed since is recognised and dropped.
struct ColliderHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

/// The owner of the b2World: contact listener, contact filter, event queues, the list
/// of bodies that move their objects, and the collider handle table.
class Backend final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Backend(Vec2 gravity);
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  /// Steps, writes poses back and dispatches the hooks.
  void Step(float dt);

  b2World& World() { return world_; }
  const b2World& World() const { return world_; }
  std::uint64_t Steps() const { return steps_; }

  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return ((layerMasks_[a] >> b) & 1u) != 0; }

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);

  ColliderHandle Register(Collider2D& collider);
  void Unregister(ColliderHandle handle);
  Collider2D* Resolve(ColliderHandle handle) const {
    return generations_[handle.slot] == handle.generation ? slots_[handle.slot] : nullptr;
  }

  /// The collider that owns a fixture; null once it is being destroyed.
  static Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
  }
  /// Whether a query may report this collider: switched on, alive, on a mask layer.
  static bool Queryable(const Collider2D* collider, std::uint32_t layerMask, bool includeTriggers);

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  enum class EventKind : std::uint8_t { ContactBegin, ContactStay, TriggerEnter, TriggerExit };
  struct Event {
    EventKind kind;
    ColliderHandle a;
    ColliderHandle b;
    Vec2 normal;  ///< From a toward b.
    Vec2 point;
    /// Stays only: the lasting contact, whose normal and point are worked out when the
    /// first hook needs them.
    const b2Contact* contact = nullptr;
  };
  using Hook = void (Component::*)(const Contact&);
  /// An event's normal (from a toward b) and point, worked out on first use for stays.
  struct Geometry {
    Vec2 normal;
    Vec2 point;
    const b2Contact* pending = nullptr;
  };

  void WriteBack();
  void Dispatch();
  void CollectStays();
  void Deliver(const Event& event);
  static void Notify(Collider2D& self, Collider2D& other, Geometry& geometry, bool isB, Hook hook);
  static void CallHooks(GameObject& object, Collider2D& self, Collider2D& other, Geometry& geometry, bool isB,
                        Hook hook);
  static void SolidContactGeometry(const b2Contact& contact, Vec2& normal, Vec2& point);

  b2World world_;
  std::uint32_t layerMasks_[32];
  std::uint64_t steps_ = 0;

  std::vector<Rigidbody2D*> bodies_;

  std::vector<Collider2D*> slots_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> freeSlots_;

  /// A solid contact that touches now.
  struct Touch {
    const b2Contact* contact;
    ColliderHandle a;
    ColliderHandle b;
    std::uint64_t begunAt;  ///< The step it began in: no stay in that step.
  };

  std::vector<Event> events_;  ///< Begun and ended since the last dispatch.
  std::vector<Touch> touching_;
  ContactIndex touchIndex_;    ///< Contact -> place in touching_.
  std::vector<Event> stays_;   ///< This step's lasting solid contacts, being told.
  std::vector<const b2Contact*> endedWhileTelling_;  ///< Solid contacts that hooks ended during the stays.
  bool tellingStays_ = false;
};

}  // namespace detail
}  // namespace sf::physics

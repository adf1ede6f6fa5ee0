#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"

class b2Body;
class b2Fixture;

namespace sf::physics {

class Rigidbody2D;
namespace detail {
class Backend;
struct ShapeData;
}

/// A shape that touches other shapes: the base of BoxCollider2D and CircleCollider2D.
///
/// Scene file fields shared by every collider: "offset" (m, from the object's
/// position, mirrored in x when the object is turned), "isTrigger" (false: a sensor
/// that reports OnTriggerEnter/Exit and pushes nothing), "friction" (0.4),
/// "restitution" (0, bounciness), "density" (1 kg/m^2; 0 or less counts as 1, so a
/// dynamic body always has mass), "enabled" (true).
///
/// The collider becomes a shape of the Rigidbody2D on its own object or else on the
/// nearest parent that has one; with none it gets a static body of its own that
/// follows the object when code moves it. Switched off (SetEnabled(false), or its
/// object inactive) it has no contacts and no query finds it.
///
/// Contacts: solid colliders report OnContactBegin, then OnContactStay in each further
/// step while they touch, to the components of both objects (and of the body's object
/// when it is another one; the collider and body components themselves are not told).
/// Contact::other is the other collider's object. A trigger reports only while at
/// least one of the two bodies is dynamic: two static or kinematic bodies never meet
/// in Box2D. Layers that do not collide (PhysicsSystem::SetLayersCollide) never touch;
/// the layer is read when two shapes first come near, so a layer changed later counts
/// from their next meeting.
class Collider2D : public Component, public TransformListener {
 public:
  /// Removes the shape (and its own static body, if it has one).
  ~Collider2D() override;

  /// A sensor: reports triggers and pushes nothing. Changing it remakes the shape
  /// (current contacts end; they begin again at the next step).
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Shape centre relative to the object's position, metres (before mirroring).
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Friction (0 and up), bounciness (0..1) and density (kg/m^2) as the shape was made with.
  float Friction() const { return friction_; }
  float Restitution() const { return restitution_; }
  float Density() const { return density_; }

  /// The body this collider is a shape of, or null when it has a static body of its own.
  Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }
  /// Switched on (enabled and its object active) and so taking part in contacts and queries.
  bool IsSwitchedOn() const { return on_; }

  /// Makes the shape (engine hook).
  void Awake() override;
  /// Switch the collider on and off (engine hooks).
  void OnEnable() override;
  void OnDisable() override;
  /// The object was moved by code: follow it (engine use).
  void OnTransformMoved(GameObject& object) override;

 protected:
  Collider2D() = default;
  /// Fills `out` with this collider's shape centred at `centre` in the body's frame
  /// (metres) and turned by `angle` radians.
  virtual void WriteShape(detail::ShapeData& out, Vec2 centre, float angle) const = 0;
  /// What is wrong with the fields as a scene gave them (logged at Awake), or empty.
  virtual std::string Problem() const { return {}; }
  /// Remakes the Box2D shape after a change of a field (no-op before Awake).
  void Rebuild();
  /// Describes the fields shared by every collider.
  template <class C>
  static void DescribeCommon(TypeBuilder<C>& t) {
    // Members of the base, named as members of C for the builder.
    t.Field("offset", static_cast<Vec2 C::*>(&Collider2D::offset_))
        .Field("isTrigger", static_cast<bool C::*>(&Collider2D::isTrigger_))
        .Field("friction", static_cast<float C::*>(&Collider2D::friction_))
        .Field("restitution", static_cast<float C::*>(&Collider2D::restitution_))
        .Field("density", static_cast<float C::*>(&Collider2D::density_))
        .Field("enabled", static_cast<bool C::*>(&Collider2D::startEnabled_));
  }

  Vec2 offset_;
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float restitution_ = 0.0f;
  float density_ = 1.0f;
  bool startEnabled_ = true;

 private:
  friend class Rigidbody2D;
  friend class detail::Backend;
  struct Placement {
    Vec2 centre;
    float angle = 0.0f;
    bool operator==(const Placement&) const = default;
  };

  void Build();
  void Teardown(bool dying);
  void Follow();
  Rigidbody2D* FindRigidbody() const;
  Placement ComputePlacement() const;

  detail::Backend* backend_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  Placement placed_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  std::uint64_t builtAtStep_ = 0;
  bool registered_ = false;
  bool on_ = false;
};

/// An upright box. Scene file fields: "size" (full width and height, m; default 1 x 1)
/// and the common collider fields.
class BoxCollider2D final : public Collider2D {
  SF_COMPONENT(BoxCollider2D)
  /// Describes the scene file fields named above to the registry.
  static void Describe(TypeBuilder<BoxCollider2D>& t);

  /// Full width and height in metres; sizes under 1 cm are raised to 1 cm.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void WriteShape(detail::ShapeData& out, Vec2 centre, float angle) const override;
  std::string Problem() const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

/// A circle. Scene file fields: "radius" (m; default 0.5) and the common collider fields.
class CircleCollider2D final : public Collider2D {
  SF_COMPONENT(CircleCollider2D)
  /// Describes the scene file fields named above to the registry.
  static void Describe(TypeBuilder<CircleCollider2D>& t);

  /// Radius in metres; radii under 5 mm are raised to 5 mm.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void WriteShape(detail::ShapeData& out, Vec2 centre, float angle) const override;
  std::string Problem() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace sf::physics

#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class b2Body;

namespace sf::physics {

class Collider2D;
namespace detail {
class Backend;
}

/// How a body moves: dynamic bodies fall and are pushed, kinematic bodies move only by
/// their velocity, static bodies never move (except when their object is moved).
enum class BodyType { Dynamic, Kinematic, Static };

/// A Box2D body that moves its object. The colliders of this object and of its
/// children (down to one with a body of its own) are its shapes.
///
/// Scene file fields: "bodyType" ("dynamic", "kinematic" or "static"; default
/// "dynamic"), "mass" (kg; 0 = from the colliders' densities), "gravityScale" (1),
/// "fixedRotation" (false), "linearDamping" (0, 1/s), "angularDamping" (0.05, 1/s),
/// "bullet" (false: continuous collision against other moving bodies).
///
/// The body is made when the object wakes (or at the first call that needs it) and is
/// destroyed with this component. While the object is inactive or this component is
/// switched off, the body takes no part in the world. After every physics step the
/// body's pose is written to the object's transform; code that moves the object
/// (Transform::SetPosition, turning, rolling) teleports the body there and wakes it,
/// keeping its velocity. Do not keep b2 pointers: none is public.
class Rigidbody2D final : public Component, public TransformListener {
  SF_COMPONENT(Rigidbody2D)
  /// Describes the scene file fields named above to the registry.
  static void Describe(TypeBuilder<Rigidbody2D>& t);

  Rigidbody2D() = default;
  /// Destroys the body; its colliders' shapes go with it.
  ~Rigidbody2D() override;

  /// The current body type; changing it at run time (also inside contact hooks) ends
  /// the body's current contacts; a static body loses its velocity.
  BodyType Type() const { return type_; }
  void SetBodyType(BodyType type);

  /// Linear velocity of the body's origin, m/s.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Angular velocity, degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Adds an impulse in kg*m/s at the centre of mass and wakes the body (dynamic only).
  void AddImpulse(Vec2 impulse);
  /// Adds a force in newtons at the centre of mass for the next step (dynamic only).
  void AddForce(Vec2 force);

  /// Multiplies gravity for this body (0 floats, 1 normal).
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Mass in kg, as the body has it now (0 for static and kinematic bodies).
  float Mass() const;
  /// Sets the mass in kg, keeping the shapes' balance; 0 goes back to the densities.
  void SetMass(float kilograms);
  /// The body never turns.
  bool FixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  /// Velocity lost per second, 1/s.
  float LinearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);

  /// Where Box2D has the body now, metres (the transform gets it after each step).
  Vec2 Position() const;
  /// Whether the body is awake (sleeping bodies have come to rest and are not simulated).
  bool IsAwake() const;
  /// Wakes the body.
  void WakeUp();

  /// The colliders that are this body's shapes now (not owned).
  const std::vector<Collider2D*>& Colliders() const { return colliders_; }

  /// Makes the body (engine hook).
  void Awake() override;
  /// Puts the body into the world and takes it out (engine hooks).
  void OnEnable() override;
  void OnDisable() override;
  /// The object was moved by code: teleport the body there (engine use).
  void OnTransformMoved(GameObject& object) override;

 private:
  friend class Collider2D;
  friend class detail::Backend;

  b2Body* EnsureBody();
  void ApplyMass();
  void AdoptColliders(GameObject& object);
  void Unlink(Collider2D* collider);

  std::string bodyType_ = "dynamic";
  float mass_ = 0.0f;
  float gravityScale_ = 1.0f;
  bool fixedRotation_ = false;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool bullet_ = false;

  BodyType type_ = BodyType::Dynamic;
  b2Body* body_ = nullptr;
  detail::Backend* backend_ = nullptr;
  std::vector<Collider2D*> colliders_;
  std::size_t listIndex_ = 0;    ///< Place in the backend's list of bodies.
  bool wasAwake_ = true;         ///< Awake after the last step: its pose must be written back once more.
};

/// Parses "dynamic", "kinematic" or "static" (any case); false for anything else.
bool ParseBodyType(std::string_view text, BodyType& out);

}  // namespace sf::physics

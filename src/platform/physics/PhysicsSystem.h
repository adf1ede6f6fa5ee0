#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sf {
class GameObject;
}

namespace sf::physics {

class Collider2D;
namespace detail {
class Backend;
}

/// Every layer: bit i of a layer mask stands for GameObject layer i (0..31).
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The first thing a ray met. Empty (false) when it met nothing.
struct RaycastHit {
  Collider2D* collider = nullptr;  ///< The collider hit; owned by its object.
  GameObject* object = nullptr;    ///< The collider's object.
  Vec2 point;                      ///< Where the ray met the collider, in world units (m).
  Vec2 normal;                     ///< Unit surface normal at the point, facing the ray.
  float fraction = 0.0f;           ///< Point's place along the ray, 0 at the start, 1 at its full length.
  float distance = 0.0f;           ///< From the ray's start to the point, in metres.
  explicit operator bool() const { return collider != nullptr; }
};

/// The 2D physics of one World: a Box2D world stepped once per fixed step, with the
/// contact and trigger hooks of its colliders dispatched after every step.
///
/// Each fixed step (World::Frame step 3, after every FixedUpdate) it steps the bodies
/// with 8 velocity and 3 position iterations, writes the poses of the moving bodies
/// back to their objects' transforms, then calls, in this order, the hooks of the
/// contacts and triggers that began or ended (OnContactBegin, OnTriggerEnter,
/// OnTriggerExit) and OnContactStay for every solid contact that lasts from an
/// earlier step. Hooks run outside the Box2D step: bodies may be changed and objects
/// made or destroyed inside them. At time scale 0 no steps run, so bodies stand still.
///
/// Units: metres, seconds, kilograms. Box2D caps movement at 2 m per step (100 m/s at
/// the 0.02 s step), so keep objects a few metres in size and speeds below that.
class PhysicsSystem final : public System {
 public:
  /// Gravity in m/s^2.
  explicit PhysicsSystem(Vec2 gravity = {0.0f, -9.81f});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// Steps the bodies by `dt` game seconds and dispatches the hooks (called by World).
  void OnFixedStep(World& world, float dt) override;

  /// Gravity in m/s^2; setting it wakes no body (sleeping bodies wake when touched).
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  /// Whether colliders on layers a and b (0..31) touch each other; all pairs do unless
  /// told otherwise. Existing contacts between the layers end at the next step.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  /// Appends to `out` every switched-on collider on a layer of `layerMask` whose shape
  /// overlaps the circle (centre and radius in metres), each once. Triggers count
  /// unless `includeTriggers` is false. Colliders of destroyed objects are skipped.
  /// Returns how many were appended. Reuse `out` to avoid an allocation per call.
  std::size_t OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider2D*>& out,
                            bool includeTriggers = true) const;
  /// The same, as a new list.
  std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers) const;
  /// One overlapping collider (any), or null: the cheap form of a ground test.
  Collider2D* OverlapCircleAny(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers,
                               bool includeTriggers = true) const;

  /// The nearest collider on a layer of `layerMask` along the ray from `from` in
  /// `direction` (need not be unit length) for `distance` metres. Triggers are skipped
  /// unless `hitTriggers`. A ray that starts inside a collider hits it at fraction 0
  /// with the normal against the ray. A zero direction or distance hits nothing.
  RaycastHit Raycast(Vec2 from, Vec2 direction, float distance, std::uint32_t layerMask = kAllLayers,
                     bool hitTriggers = false) const;

  /// Box2D bodies alive now, static ones included (benchmarks, tests).
  int BodyCount() const;
  /// Steps run so far.
  std::uint64_t StepCount() const;

  /// Engine use inside src/platform/physics only.
  detail::Backend& Backend() { return *backend_; }

 private:
  std::unique_ptr<detail::Backend> backend_;
};

/// The physics system of `world`, or null when it has none.
PhysicsSystem* Get(World& world);
/// The physics system of `world`, added with default gravity when it has none. Bodies
/// and colliders call this, so a world gets its physics with its first body.
PhysicsSystem& Install(World& world);

}  // namespace sf::physics

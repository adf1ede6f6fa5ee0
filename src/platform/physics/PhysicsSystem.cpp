/*
 * Runs one Box2D world in fixed steps and keeps game objects in line with it. Each step simulates
 * first, while the contact callbacks only queue events, then copies body poses to the transforms,
 * and only then runs the hooks, so hooks read poses the step has already written. PhysicsSystem is
 * a thin front that forwards to Backend, which holds the layer masks, the body list and the
 * collider slots.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody2D.h"

namespace sf::physics {
namespace detail {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace

Backend::Backend(Vec2 gravity) : world_(ToB2(gravity)) {
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
  // Box2D keeps these raw pointers, so the Backend must stay at one address while its world lives.
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  // Slot 0 stays empty so that a zero handle never resolves.
  slots_.push_back(nullptr);
  generations_.push_back(0);
}

void Backend::Step(float dt) {
  ++steps_;  // counted first, so that contacts begun inside know their step
  world_.Step(dt, kVelocityIterations, kPositionIterations);
  WriteBack();
  Dispatch();
}

void Backend::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    const b2Body* body = rb->body_;
    // Skipped before wasAwake_ is touched, so a disabled body keeps the value it had.
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    // A body that fell asleep in this step still moved in it: write it once more.
    const bool awake = body->IsAwake();
    if (!awake && !rb->wasAwake_) continue;
    rb->wasAwake_ = awake;
    rb->GetTransform().SetWorldPoseFromPhysics(FromB2(body->GetPosition()), body->GetAngle() * kRadiansToDegrees);
  }
}

void Backend::SetLayersCollide(int a, int b, bool collide) {
  // The range tests must come first: LayersCollide indexes and shifts unchecked. An unchanged pair
  // returns here and spares the refilter below.
  if (a < 0 || a > 31 || b < 0 || b > 31 || LayersCollide(a, b) == collide) return;
  if (collide) {
    // Both rows change together, so the order of the two fixtures never matters: layers 3 and 5
    // set bit 5 of mask 3 and bit 3 of mask 5.
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
  // Existing pairs are filtered again at the next step; rare, so refilter them all.
  for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void Backend::AddBody(Rigidbody2D& body) {
  body.listIndex_ = bodies_.size();
  bodies_.push_back(&body);
}

// Constant-time removal that reorders the list: taking A from [A, B, C] leaves [C, B], with C's
// listIndex_ now 0. The body must be in the list.
void Backend::RemoveBody(Rigidbody2D& body) {
  const std::size_t i = body.listIndex_;
  bodies_[i] = bodies_.back();
  bodies_[i]->listIndex_ = i;
  bodies_.pop_back();
}

ColliderHandle Backend::Register(Collider2D& collider) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(nullptr);
    generations_.push_back(0);
  }
  slots_[slot] = &collider;
  return {slot, generations_[slot]};
}

// Raising the generation makes old handles stale even after reuse: slot 4 freed at generation 0 is
// next handed out as {4, 1}, so a queued event holding {4, 0} resolves to null. Call it once per
// registration, or the slot is listed free twice and two colliders share it.
void Backend::Unregister(ColliderHandle handle) {
  slots_[handle.slot] = nullptr;
  ++generations_[handle.slot];
  freeSlots_.push_back(handle.slot);
}

bool Backend::Queryable(const Collider2D* collider, std::uint32_t layerMask, bool includeTriggers) {
  if (!collider || !collider->on_) return false;
  if (!includeTriggers && collider->isTrigger_) return false;
  const GameObject& object = collider->Object();
  return !object.IsDestroyed() && ((layerMask >> object.Layer()) & 1u) != 0;
}

}  // namespace detail

// ---- PhysicsSystem ----------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Vec2 gravity) : backend_(std::make_unique<detail::Backend>(gravity)) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep(World&, float dt) { backend_->Step(dt); }

Vec2 PhysicsSystem::Gravity() const { return detail::FromB2(backend_->World().GetGravity()); }

void PhysicsSystem::SetGravity(Vec2 gravity) { backend_->World().SetGravity(detail::ToB2(gravity)); }

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) { backend_->SetLayersCollide(a, b, collide); }

bool PhysicsSystem::LayersCollide(int a, int b) const {
  // A layer out of range collides with nothing.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return backend_->LayersCollide(a, b);
}

int PhysicsSystem::BodyCount() const { return backend_->World().GetBodyCount(); }

std::uint64_t PhysicsSystem::StepCount() const { return backend_->Steps(); }

PhysicsSystem* Get(World& world) { return world.GetSystem<PhysicsSystem>(); }

PhysicsSystem& Install(World& world) {
  if (PhysicsSystem* existing = Get(world)) return *existing;
  return world.AddSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace sf::physics

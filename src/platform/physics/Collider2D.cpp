#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody2D.h"

namespace sf::physics {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * detail::kDegreesToRadians;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Collider2D::~Collider2D() {
  if (!backend_) return;  // never woken (perhaps never attached): nothing was made
  Teardown(true);
  if (registered_) backend_->Unregister({slot_, generation_});
  if (Object().GetTransformListener() == this) Object().SetTransformListener(nullptr);
}

void Collider2D::Awake() {
  // Only ever switches off: the loader or code may have switched it off already.
  if (!startEnabled_) SetEnabled(false);
  const std::string problem = Problem();
  if (!problem.empty()) log::Warning(std::string(TypeName()) + " on '" + Object().Name() + "': " + problem);
  Build();
}

void Collider2D::Build() {
  if (fixture_) return;
  backend_ = &Install(GetWorld()).Backend();
  if (!registered_) {
    const detail::ColliderHandle handle = backend_->Register(*this);
    slot_ = handle.slot;
    generation_ = handle.generation;
    registered_ = true;
  }
  b2Body* body = nullptr;
  rigidbody_ = FindRigidbody();
  if (rigidbody_) {
    body = rigidbody_->EnsureBody();
    rigidbody_->colliders_.push_back(this);
  } else {
    const Transform& t = GetTransform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = detail::ToB2(t.Position().xy());
    def.angle = t.Angle() * detail::kDegreesToRadians;
    def.enabled = on_;
    ownBody_ = backend_->World().CreateBody(&def);
    body = ownBody_;
  }
  // This object follows code moves through its body's listener, or else through one
  // of its colliders.
  if (!Object().GetTransformListener()) Object().SetTransformListener(this);

  placed_ = ComputePlacement();
  detail::ShapeData shape;
  WriteShape(shape, placed_.centre, placed_.angle);
  b2FixtureDef def;
  def.shape = shape.Get();
  // A dynamic body needs a density above zero, or it has no mass to take impulses.
  def.density = density_ > 0.0f ? density_ : 1.0f;
  def.friction = friction_;
  def.restitution = restitution_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixture_ = body->CreateFixture(&def);
  builtAtStep_ = backend_->Steps();
  if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::Teardown(bool dying) {
  if (!fixture_) return;
  // Contacts ended by the removal of a dying collider concern no one any more.
  if (dying) fixture_->GetUserData().pointer = 0;
  if (ownBody_) {
    backend_->World().DestroyBody(ownBody_);
    ownBody_ = nullptr;
  } else if (rigidbody_) {
    // When the body's object dies too, the body takes the fixture with it: removing it
    // first would only recompute a mass that is about to go.
    if (!dying || !rigidbody_->Object().IsDestroyed()) {
      rigidbody_->body_->DestroyFixture(fixture_);
      rigidbody_->ApplyMass();
    }
    rigidbody_->Unlink(this);
    rigidbody_ = nullptr;
  }
  fixture_ = nullptr;
}

void Collider2D::Rebuild() {
  if (!fixture_) return;
  Teardown(false);
  Build();
}

Rigidbody2D* Collider2D::FindRigidbody() const {
  for (GameObject* o = &Object(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

Collider2D::Placement Collider2D::ComputePlacement() const {
  const Transform& t = GetTransform();
  if (!rigidbody_ || &rigidbody_->Object() == &Object()) {
    // The body sits at this object's pose; only the turn shows, as a mirrored offset.
    return {{t.Turned() ? -offset_.x : offset_.x, offset_.y}, 0.0f};
  }
  const Transform& bodyTransform = rigidbody_->GetTransform();
  const Vec2 world = t.LocalToWorld(offset_);
  const Vec2 local = Rotate(world - bodyTransform.Position().xy(), -bodyTransform.Angle());
  return {local, (t.Angle() - bodyTransform.Angle()) * detail::kDegreesToRadians};
}

void Collider2D::Follow() {
  if (!fixture_) return;
  if (FindRigidbody() != rigidbody_) {  // reparented onto another body
    Rebuild();
    return;
  }
  b2Body* body = fixture_->GetBody();
  if (ownBody_) {
    const Transform& t = GetTransform();
    ownBody_->SetTransform(detail::ToB2(t.Position().xy()), t.Angle() * detail::kDegreesToRadians);
  }
  const Placement placement = ComputePlacement();
  if (placement == placed_) return;
  placed_ = placement;
  // Reshaped in place rather than remade, so that a turn does not end and begin again
  // the contacts the collider has.
  detail::ShapeData shape;
  WriteShape(shape, placement.centre, placement.angle);
  if (shape.isCircle) *static_cast<b2CircleShape*>(fixture_->GetShape()) = shape.circle;
  else *static_cast<b2PolygonShape*>(fixture_->GetShape()) = shape.polygon;
  body->ResetMassData();
  if (rigidbody_) rigidbody_->ApplyMass();
  body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
  body->SetAwake(true);
}

void Collider2D::OnEnable() {
  on_ = true;
  if (ownBody_) ownBody_->SetEnabled(true);
  // Pairs seen by a step while switched off were refused by the filter: ask again.
  else if (fixture_ && backend_->Steps() != builtAtStep_) fixture_->Refilter();
}

void Collider2D::OnDisable() {
  on_ = false;
  if (!fixture_ || Object().IsDestroyed()) return;
  if (ownBody_) ownBody_->SetEnabled(false);
  else if (backend_->Steps() != builtAtStep_) fixture_->Refilter();  // its contacts end at the next step
}

void Collider2D::OnTransformMoved(GameObject&) {
  const auto& components = Object().Components();
  for (std::size_t i = 0; i < components.size(); ++i)
    if (auto* c = dynamic_cast<Collider2D*>(components[i].get())) c->Follow();
}

void Collider2D::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  Follow();
}

}  // namespace sf::physics

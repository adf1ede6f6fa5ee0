/*
 * Ties a component to a Box2D body. EnsureBody is the one place that creates the body, from the
 * described fields and the object's transform; Awake, OnEnable and most setters go through it, so
 * they work in any order. Getters never create a body and fall back to a default or the transform.
 * Setters that make Box2D recompute the mass must call ApplyMass afterwards, or an explicit mass_
 * is lost. The destructor undoes the links to colliders, backend and transform listener.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsSystem.h"

namespace sf::physics {
namespace {

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  // Reached only by a value outside the enum, such as a bad cast.
  return b2_dynamicBody;
}

const char* BodyTypeText(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return "dynamic";
    case BodyType::Kinematic: return "kinematic";
    case BodyType::Static: return "static";
  }
  return "dynamic";
}

}  // namespace

// Leaves out untouched on failure, so callers must check the result before reading it.
bool ParseBodyType(std::string_view text, BodyType& out) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for negative values, which plain
  // char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "dynamic") out = BodyType::Dynamic;
  else if (lower == "kinematic") out = BodyType::Kinematic;
  else if (lower == "static") out = BodyType::Static;
  else return false;
  return true;
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType_)
      .Check([](const Value& value) -> std::string {
        // Parsed only to validate; the text itself is what the field stores, and EnsureBody parses
        // it again. An empty result means the value is accepted.
        BodyType type;
        const std::string* text = std::get_if<std::string>(&value);
        if (text && ParseBodyType(*text, type)) return {};
        return "unknown bodyType \"" + (text ? *text : ValueToString(value)) +
               "\" (expected dynamic, kinematic or static)";
      })
      .Field("mass", &Rigidbody2D::mass_)
      .Check(checks::AtLeast(0))
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Field("fixedRotation", &Rigidbody2D::fixedRotation_)
      // Negative damping speeds a body up every step until its velocity is infinite.
      .Field("linearDamping", &Rigidbody2D::linearDamping_)
      .Check(checks::AtLeast(0))
      .Field("angularDamping", &Rigidbody2D::angularDamping_)
      .Check(checks::AtLeast(0))
      .Field("bullet", &Rigidbody2D::bullet_);
}

// The colliders may outlive the body, so their pointers to it and to its fixtures are cleared
// before DestroyBody frees the fixtures. The user data has to be zeroed before that call too,
// since DestroyBody reports ended contacts while it runs.
Rigidbody2D::~Rigidbody2D() {
  if (!body_) return;
  for (Collider2D* c : colliders_) {
    c->fixture_ = nullptr;
    c->rigidbody_ = nullptr;
  }
  // Contacts ended by the destruction concern a body that is going away: drop them.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
  backend_->RemoveBody(*this);
  backend_->World().DestroyBody(body_);
  body_ = nullptr;
  // Another listener may have been set since, and that one must stay.
  if (Object().GetTransformListener() == this) Object().SetTransformListener(nullptr);
}

// Returns the existing body or builds it, so the result is never null and repeated calls are
// cheap. A new body starts disabled whichever method asked for it.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  backend_ = &Install(GetWorld()).Backend();
  if (!ParseBodyType(bodyType_, type_)) {
    log::Error("Rigidbody2D on '" + Object().Name() + "': unknown bodyType '" + bodyType_ +
               "' (expected dynamic, kinematic or static); using dynamic");
    // Both forms are reset together so that the field and type_ keep agreeing.
    type_ = BodyType::Dynamic;
    bodyType_ = "dynamic";
  }
  const Transform& t = GetTransform();
  b2BodyDef def;
  def.type = ToB2(type_);
  def.position = detail::ToB2(t.Position().xy());
  def.angle = t.Angle() * detail::kDegreesToRadians;
  def.fixedRotation = fixedRotation_;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.bullet = bullet_;
  def.enabled = false;  // switched on by OnEnable, once the object is active
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = backend_->World().CreateBody(&def);
  backend_->AddBody(*this);
  Object().SetTransformListener(this);
  // Must come last: body_ is set by now, so a call back into EnsureBody returns at once instead of
  // making a second body.
  AdoptColliders(Object());
  return body_;
}

// Colliders built before this body existed (a body added at run time) sit on static
// bodies of their own or on a parent's body: move them onto this one.
void Rigidbody2D::AdoptColliders(GameObject& object) {
  const auto& components = object.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* c = dynamic_cast<Collider2D*>(components[i].get());
    // Colliders with neither a fixture nor a body of their own haven't been built yet and are left
    // alone. The walk below stops at a child with its own Rigidbody2D, whose whole subtree belongs
    // to that body.
    if (c && (c->fixture_ || c->ownBody_) && c->rigidbody_ != this) c->Rebuild();
  }
  for (GameObject* child : object.Children())
    if (!child->GetComponent<Rigidbody2D>()) AdoptColliders(*child);
}

// Replaces the mass Box2D derived from the densities with mass_, leaving the centre of mass where
// it is. If the shapes give 2 kg and inertia 0.5 and mass_ is 6, the factor is 3 and the inertia
// becomes 1.5. With mass_ at 0 the derived values stand. Calling it twice is harmless, as the
// second factor is 1.
void Rigidbody2D::ApplyMass() {
  if (!body_ || mass_ <= 0.0f || body_->GetType() != b2_dynamicBody) return;
  b2MassData data;
  body_->GetMassData(&data);
  // Scaling the inertia with the mass keeps the shapes' balance.
  if (data.mass > 0.0f) data.I *= mass_ / data.mass;
  data.mass = mass_;
  body_->SetMassData(&data);
}

// Fills the gap with the last entry instead of shifting the rest, so the order of colliders_ isn't
// kept. An unknown collider is ignored.
void Rigidbody2D::Unlink(Collider2D* collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), collider);
  if (it == colliders_.end()) return;
  *it = colliders_.back();
  colliders_.pop_back();
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnEnable() {
  EnsureBody()->SetEnabled(true);
  wasAwake_ = true;
}

void Rigidbody2D::OnDisable() {
  // A destroyed object's body goes with the component; disabling it first would only
  // end its contacts twice.
  if (body_ && !Object().IsDestroyed()) body_->SetEnabled(false);
}

void Rigidbody2D::OnTransformMoved(GameObject&) {
  // Nothing is lost by returning here: EnsureBody reads the transform when it makes the body.
  if (!body_) return;
  const Transform& t = GetTransform();
  body_->SetTransform(detail::ToB2(t.Position().xy()), t.Angle() * detail::kDegreesToRadians);
  body_->SetAwake(true);  // SetTransform leaves a sleeping body asleep
  wasAwake_ = true;
  // A turn mirrors the offsets of this object's colliders.
  const auto& components = Object().Components();
  for (std::size_t i = 0; i < components.size(); ++i)
    if (auto* c = dynamic_cast<Collider2D*>(components[i].get())) c->Follow();
}

void Rigidbody2D::SetBodyType(BodyType type) {
  type_ = type;
  bodyType_ = BodyTypeText(type);
  if (!body_) return;
  body_->SetType(ToB2(type));
  wasAwake_ = true;
  // SetType recomputes the mass from the densities, which would drop an explicit mass_.
  ApplyMass();
}

Vec2 Rigidbody2D::Velocity() const { return body_ ? detail::FromB2(body_->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::SetVelocity(Vec2 velocity) { EnsureBody()->SetLinearVelocity(detail::ToB2(velocity)); }

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * detail::kRadiansToDegrees : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  EnsureBody()->SetAngularVelocity(degreesPerSecond * detail::kDegreesToRadians);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) { EnsureBody()->ApplyLinearImpulseToCenter(detail::ToB2(impulse), true); }

void Rigidbody2D::AddForce(Vec2 force) { EnsureBody()->ApplyForceToCenter(detail::ToB2(force), true); }

// A sleeping body isn't simulated, so without the wake-up it would hang still under its new
// gravity.
void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  EnsureBody()->SetGravityScale(scale);
  body_->SetAwake(true);
}

float Rigidbody2D::Mass() const { return body_ ? body_->GetMass() : 0.0f; }

void Rigidbody2D::SetMass(float kilograms) {
  // Negative values and NaN both become 0, since std::max returns its first argument when the
  // comparison fails.
  mass_ = std::max(0.0f, kilograms);
  // Going back to the densities first is what lets 0 undo an earlier explicit mass, because
  // ApplyMass does nothing for 0.
  EnsureBody()->ResetMassData();
  ApplyMass();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  EnsureBody()->SetFixedRotation(fixed);
  // SetFixedRotation makes Box2D recompute the mass as well.
  ApplyMass();
}

void Rigidbody2D::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  EnsureBody()->SetLinearDamping(damping);
}

Vec2 Rigidbody2D::Position() const {
  return body_ ? detail::FromB2(body_->GetPosition()) : GetTransform().Position().xy();
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() { EnsureBody()->SetAwake(true); }

}  // namespace sf::physics

/*
 * Keeps the object tree and works out world poses from it. A transform stores only local values,
 * so world getters climb the parents on each call and no cached pose can go stale. Code that moves
 * an object ends in Moved, which tells the listeners of the whole subtree, while the physics path
 * writes the same fields silently. Activation changes and new components are passed on to World
 * once the object's own state is up to date.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace sf {
namespace {

// Positive degrees turn counter-clockwise: (1, 0) by 90 gives about (0, 1). Zero returns the input
// untouched, free of rounding.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kPi / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// ---- Transform ----------------------------------------------------------------

void Transform::SetLocalPosition(Vec3 p) {
  local_ = p;
  Moved();
}

Vec3 Transform::Position() const {
  const GameObject* parent = owner_.parent_;
  if (!parent) return local_;
  const Vec2 xy = parent->transform_.LocalToWorld(local_.xy());
  // Depth just adds up through the parents, whatever their roll or turn: parent z 2 and local z 1
  // give 3.
  return {xy.x, xy.y, parent->transform_.Position().z + local_.z};
}

void Transform::SetPosition(Vec3 p) {
  const GameObject* parent = owner_.parent_;
  if (!parent) {
    local_ = p;
  } else {
    const Vec2 xy = parent->transform_.WorldToLocal(p.xy());
    local_ = {xy.x, xy.y, p.z - parent->transform_.Position().z};
  }
  Moved();
}

void Transform::SetLocalTurned(bool turned) {
  if (turned_ == turned) return;
  turned_ = turned;
  Moved();
}

bool Transform::Turned() const {
  const GameObject* parent = owner_.parent_;
  // Two half turns cancel, so a turned child of a turned parent faces the unturned way.
  return parent ? (parent->transform_.Turned() != turned_) : turned_;
}

// The cosine's sign picks the nearer turn and copes with wrapped angles: 100 and -170 give turned,
// 80 and 350 unturned.
void Transform::SetLocalYaw(float degrees) { SetLocalTurned(std::cos(degrees * kPi / 180.0f) < 0.0f); }

void Transform::SetLocalAngle(float degrees) {
  angle_ = degrees;
  Moved();
}

float Transform::Angle() const {
  const GameObject* parent = owner_.parent_;
  if (!parent) return angle_;
  // A mirrored frame turns the other way.
  return parent->transform_.Angle() + (parent->transform_.Turned() ? -angle_ : angle_);
}

Vec2 Transform::Right() const { return Rotate({Turned() ? -1.0f : 1.0f, 0.0f}, Angle()); }

// Turned() plays no part, since a half turn about the vertical axis leaves the up direction alone.
Vec2 Transform::Up() const { return Rotate({0.0f, 1.0f}, Angle()); }

Vec2 Transform::LocalToWorld(Vec2 local) const {
  Vec2 v = local;
  // Mirroring comes before the roll, and WorldToLocal undoes the two in reverse order. For a
  // turned object at (5, 0) with angle 90, local (1, 0) becomes (-1, 0), then (0, -1), then world
  // (5, -1).
  if (Turned()) v.x = -v.x;
  return Position().xy() + Rotate(v, Angle());
}

Vec2 Transform::WorldToLocal(Vec2 world) const {
  Vec2 v = Rotate(world - Position().xy(), -Angle());
  if (Turned()) v.x = -v.x;
  return v;
}

// Leaves z and the turn as they were. Without Moved, listeners on child objects are not told
// either.
void Transform::SetWorldPoseFromPhysics(Vec2 position, float angleDegrees) {
  const GameObject* parent = owner_.parent_;
  if (!parent) {
    local_.x = position.x;
    local_.y = position.y;
    angle_ = angleDegrees;
    return;
  }
  const Vec2 xy = parent->transform_.WorldToLocal(position);
  local_.x = xy.x;
  local_.y = xy.y;
  const float parentAngle = parent->transform_.Angle();
  // Solves Angle() for the local angle. Under a turned parent at 30, a world angle of 20 stores
  // 10, because 30 - 10 is 20 again.
  angle_ = parent->transform_.Turned() ? parentAngle - angleDegrees : angleDegrees - parentAngle;
}

void Transform::Moved() { owner_.NotifyMoved(); }

// ---- GameObject ---------------------------------------------------------------

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first, in reverse order, while the transform and name are intact.
  while (!components_.empty()) components_.pop_back();
  // The world frees children first; unlinking here keeps the tree sound whatever
  // order a caller chose, so that no object keeps a pointer to a freed one.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (GameObject* child : children_) child->parent_ = nullptr;
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent the effective state stays inactive whichever way this flag goes, so
  // only the flag is stored and World is not told.
  const bool parentsActive = !parent_ || parent_->ActiveInHierarchy();
  active_ = active;
  if (!parentsActive || destroyed_) return;
  if (active) world_.OnActivated(*this);
  else world_.OnDeactivated(*this);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // A cycle would leave the parent walks, such as ActiveInHierarchy, without an end. A null parent
  // skips this loop.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before parent_ changes, because these getters climb through it.
  const Vec3 world = transform_.Position();
  const bool worldTurned = transform_.Turned();
  const float worldAngle = transform_.Angle();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Keep the world pose.
  const bool parentTurned = parent_ && parent_->transform_.Turned();
  transform_.turned_ = worldTurned != parentTurned;
  if (parent_) {
    const float pa = parent_->transform_.Angle();
    transform_.angle_ = parentTurned ? pa - worldAngle : worldAngle - pa;
  } else {
    transform_.angle_ = worldAngle;
  }
  // Comes last because it also calls Moved: listeners then see the new parent, turn and angle
  // together with the position.
  transform_.SetPosition(world);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* child : children_) {
    if (child->destroyed_ || child->name_ != head) continue;
    if (slash == std::string_view::npos) return child;
    // A failed search below one match goes on with the next sibling of the same name, so "a/b" is
    // found even when only the second "a" holds a "b".
    if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Takes ownership; the component must not be null. The returned reference survives later growth of
// the vector, which moves only the pointers.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  component->hookMask_ = component->Hooks();
  componentHooks_ |= component->hookMask_;
  // A class that inherits a base's SF_COMPONENT would share the base's answers.
  component->answers_ = typeid(*component) == component->DeclaredType() ? &component->ClassAnswersOfType() : nullptr;
  components_.push_back(std::move(component));
  ++world_.objectChanges_;
  // World hears of the component only after its owner, hook mask and answers are set and it is in
  // the list.
  world_.OnComponentEnabled(*components_.back());
  return *components_.back();
}

Component* GameObject::GetComponentByType(std::string_view type) const {
  // Compares the reported name alone, so unlike GetComponent<T> it misses a derived class that
  // reports its own name.
  for (const auto& c : components_)
    if (c->TypeName() == type) return c.get();
  return nullptr;
}

void GameObject::NotifyMoved() {
  if (listener_) listener_->OnTransformMoved(*this);
  // The children's local values are unchanged, but their world poses moved with this one.
  // Listeners must not add or remove children during this walk.
  for (GameObject* child : children_) child->NotifyMoved();
}

// Appends to `out` without clearing it, parents before their children, inactive and destroyed
// objects included.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (GameObject* child : children_) child->CollectSubtree(out);
}

}  // namespace sf

// Overlap and ray queries of PhysicsSystem.
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsSystem.h"

namespace sf::physics {
namespace {

// Rays longer than this are cut to it; the tree asserts on non-finite lengths.
constexpr float kMaxRayDistance = 10000.0f;

// The broad phase reports fattened boxes (0.1 m margin), so every candidate is
// confirmed against the exact shapes.
class CircleQuery final : public b2QueryCallback {
 public:
  // A null out turns the query into a yes-or-no search that ends at the first match; otherwise it
  // gathers each match. The list stays the caller's and must outlive the query.
  CircleQuery(Vec2 center, float radius, std::uint32_t mask, bool triggers, std::vector<Collider2D*>* out)
      : mask_(mask), triggers_(triggers), out_(out) {
    // The circle sits at its own origin and transform_ carries it to the centre, because
    // b2TestOverlap takes a shape and its transform separately.
    circle_.m_radius = radius;
    circle_.m_p.SetZero();
    transform_.Set(detail::ToB2(center), 0.0f);
  }

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = detail::Backend::ColliderOf(fixture);
    // Returning true tells Box2D to go on to the next fixture, so a rejected collider never ends
    // the search.
    if (!detail::Backend::Queryable(collider, mask_, triggers_)) return true;
    if (!b2TestOverlap(&circle_, 0, fixture->GetShape(), 0, transform_, fixture->GetBody()->GetTransform()))
      return true;
    ++found_;
    first_ = collider;
    if (!out_) return false;  // any one will do
    out_->push_back(collider);
    return true;
  }

  std::size_t found_ = 0;
  Collider2D* first_ = nullptr;

 private:
  b2CircleShape circle_;
  b2Transform transform_;
  std::uint32_t mask_;
  bool triggers_;
  std::vector<Collider2D*>* out_;
};

// Keeps the nearest accepted hit. Box2D reports fixtures along a ray in no fixed order, so each
// accepted hit overwrites the previous one and shortens the ray. If a hit at fraction 0.6 comes
// first, the ray is clipped there, and a later one at 0.25 replaces it.
class RayQuery final : public b2RayCastCallback {
 public:
  RayQuery(std::uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* collider = detail::Backend::ColliderOf(fixture);
    // -1 makes Box2D ignore this fixture and leave the ray's length alone; 0 would end the cast
    // here.
    if (!detail::Backend::Queryable(collider, mask_, triggers_)) return -1.0f;  // look past it
    hit_.collider = collider;
    hit_.point = detail::FromB2(point);
    hit_.normal = detail::FromB2(normal);
    hit_.fraction = fraction;
    return fraction;  // only nearer hits from now on
  }

  RaycastHit hit_;

 private:
  std::uint32_t mask_;
  bool triggers_;
};

// Finds a collider that contains a point (rays starting inside a shape).
class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, std::uint32_t mask, bool triggers) : point_(point), mask_(mask), triggers_(triggers) {}

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = detail::Backend::ColliderOf(fixture);
    // Where several shapes cover the point, the first one reported wins, so callers can't rely on
    // which it is.
    if (!detail::Backend::Queryable(collider, mask_, triggers_) || !fixture->TestPoint(point_)) return true;
    found_ = collider;
    return false;
  }

  Collider2D* found_ = nullptr;

 private:
  b2Vec2 point_;
  std::uint32_t mask_;
  bool triggers_;
};

b2AABB CircleBox(Vec2 center, float radius) {
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  return box;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Appends to out without clearing it and returns how many colliders this call added.
std::size_t PhysicsSystem::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                         std::vector<Collider2D*>& out, bool includeTriggers) const {
  // The negated comparison also refuses NaN, which would pass a plain radius < 0 test.
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  CircleQuery query(center, radius, layerMask, includeTriggers, &out);
  backend_->World().QueryAABB(&query, CircleBox(center, radius));
  return query.found_;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const {
  std::vector<Collider2D*> out;
  OverlapCircle(center, radius, layerMask, out);
  return out;
}

Collider2D* PhysicsSystem::OverlapCircleAny(Vec2 center, float radius, std::uint32_t layerMask,
                                            bool includeTriggers) const {
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return nullptr;
  CircleQuery query(center, radius, layerMask, includeTriggers, nullptr);
  backend_->World().QueryAABB(&query, CircleBox(center, radius));
  return query.first_;
}

// The direction may have any length above zero, as only its heading is used. A zero or non-finite
// direction, a non-finite start, or a distance that is zero, negative or NaN gives an empty hit.
// An infinite distance is accepted and cut to the maximum.
RaycastHit PhysicsSystem::Raycast(Vec2 from, Vec2 direction, float distance, std::uint32_t layerMask,
                                  bool hitTriggers) const {
  const float length = direction.Length();
  if (!Finite(from) || !(length > 0.0f) || !std::isfinite(length) || !(distance > 0.0f)) return {};
  distance = std::min(distance, kMaxRayDistance);
  const Vec2 unit = direction * (1.0f / length);
  const b2World& world = backend_->World();

  // Box2D's ray cast reports no hit on a shape the ray starts inside, so the start point is tested
  // first.
  PointQuery inside(detail::ToB2(from), layerMask, hitTriggers);
  world.QueryAABB(&inside, CircleBox(from, 0.0f));
  if (inside.found_) {
    RaycastHit hit;
    hit.collider = inside.found_;
    hit.object = &hit.collider->Object();
    hit.point = from;
    // There is no surface point to take a normal from, so it faces back along the ray. Distance
    // and fraction keep their defaults.
    hit.normal = unit * -1.0f;
    return hit;
  }

  RayQuery ray(layerMask, hitTriggers);
  world.RayCast(&ray, detail::ToB2(from), detail::ToB2(from + unit * distance));
  RaycastHit hit = ray.hit_;
  if (hit.collider) {
    hit.object = &hit.collider->Object();
    // The fraction refers to the ray after the cut: 0.25 of a 20 m ray is 5 m.
    hit.distance = hit.fraction * distance;
  }
  return hit;
}

}  // namespace sf::physics

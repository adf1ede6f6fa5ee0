// The two collider shapes and the registration of the module's components.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBackend.h"

namespace sf::physics {
namespace {

// Smaller shapes than these break Box2D's mass computation (it asserts on a
// near-zero area) or slip through others.
constexpr float kMinHalfExtent = 0.005f;
constexpr float kMinRadius = 0.005f;

// Formats with %g for short messages, so 0.5 reads "0.5" and not "0.500000". Its six significant
// digits fit the buffer for any float.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

}  // namespace

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size_);
  DescribeCommon(t);
}

// The Box2D shape is a copy made from size_, so changing the field takes effect only through
// Rebuild.
void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  Rebuild();
}

void BoxCollider2D::WriteShape(detail::ShapeData& out, Vec2 centre, float angle) const {
  // SetAsBox takes half extents. A width of 0.004 m halves to 0.002 and is raised to 0.005, giving
  // a box 0.01 m wide.
  const float hx = std::max(0.5f * size_.x, kMinHalfExtent);
  const float hy = std::max(0.5f * size_.y, kMinHalfExtent);
  out.isCircle = false;
  out.polygon.SetAsBox(hx, hy, detail::ToB2(centre), angle);
}

// Empty when the size is usable. The limits match the clamps in WriteShape, so a size that gets
// raised there is also reported here.
std::string BoxCollider2D::Problem() const {
  if (std::isfinite(size_.x) && std::isfinite(size_.y) && size_.x >= 2 * kMinHalfExtent &&
      size_.y >= 2 * kMinHalfExtent)
    return {};
  return "size (" + Number(size_.x) + ", " + Number(size_.y) + ") is below 0.01 m; using at least 0.01 m";
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.Field("radius", &CircleCollider2D::radius_);
  DescribeCommon(t);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  Rebuild();
}

// The angle is unused because a circle looks the same at any turn; only the centre moves.
void CircleCollider2D::WriteShape(detail::ShapeData& out, Vec2 centre, float) const {
  out.isCircle = true;
  out.circle.m_radius = std::max(radius_, kMinRadius);
  out.circle.m_p = detail::ToB2(centre);
}

std::string CircleCollider2D::Problem() const {
  if (std::isfinite(radius_) && radius_ >= kMinRadius) return {};
  return "radius " + Number(radius_) + " is below 0.005 m; using 0.005 m";
}

// Has to run before anything looks these three components up in the shared registry.
void RegisterComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Add<Rigidbody2D>();
  registry.Add<BoxCollider2D>();
  registry.Add<CircleCollider2D>();
}

}  // namespace sf::physics

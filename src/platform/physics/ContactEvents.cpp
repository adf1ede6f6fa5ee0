// Contact filtering, the Box2D contact callbacks, and the dispatch of the queued
// events to component hooks after the step.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody2D.h"

namespace sf::physics::detail {

bool Backend::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  // Box2D's own 16-bit category filter is not used: our layers are 32 wide.
  const Collider2D* a = ColliderOf(fixtureA);
  const Collider2D* b = ColliderOf(fixtureB);
  if (!a || !b || !a->on_ || !b->on_) return false;
  return LayersCollide(a->Object().Layer(), b->Object().Layer());
}

// Box2D calls these inside Step and also from DestroyBody, DestroyFixture, SetType
// and SetEnabled. The world may be locked, and a locked-world call aborts the
// process, so nothing here changes the world or runs game code: events are queued.
void Backend::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  const ColliderHandle ha{a->slot_, a->generation_};
  const ColliderHandle hb{b->slot_, b->generation_};
  if (fa->IsSensor() || fb->IsSensor()) {
    events_.push_back({EventKind::TriggerEnter, ha, hb, {}, {}});
    return;
  }
  Vec2 normal, point;
  SolidContactGeometry(*contact, normal, point);
  events_.push_back({EventKind::ContactBegin, ha, hb, normal, point});
  begun_.push_back(contact);
}

void Backend::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid contacts have no end hook
  // A collider being destroyed has cleared its fixture's user data: its events drop.
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  events_.push_back({EventKind::TriggerExit, {a->slot_, a->generation_}, {b->slot_, b->generation_}, {}, {}});
}

void Backend::SolidContactGeometry(b2Contact& contact, Vec2& normal, Vec2& point) {
  b2WorldManifold world;
  contact.GetWorldManifold(&world);
  const int count = contact.GetManifold()->pointCount;
  normal = FromB2(world.normal);
  if (count == 0) {
    const b2Vec2 mid = 0.5f * (contact.GetFixtureA()->GetBody()->GetPosition() +
                               contact.GetFixtureB()->GetBody()->GetPosition());
    point = FromB2(mid);
    return;
  }
  b2Vec2 sum = world.points[0];
  for (int i = 1; i < count; ++i) sum += world.points[i];
  point = FromB2((1.0f / static_cast<float>(count)) * sum);
}

void Backend::Dispatch() {
  // Hooks may queue more events (a trigger exit from SetType or SetEnabled): the loop
  // reads the size afresh and copies each event, since the queue may reallocate.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event event = events_[i];
    Deliver(event);
  }
  events_.clear();

  CollectStays();
  for (std::size_t i = 0; i < stays_.size(); ++i) Deliver(stays_[i]);
  stays_.clear();
  begun_.clear();
}

void Backend::CollectStays() {
  // Collected first, delivered after: hooks may destroy the contacts being walked.
  std::sort(begun_.begin(), begun_.end());
  for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    const b2Fixture* fa = c->GetFixtureA();
    const b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) continue;
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b || !a->on_ || !b->on_) continue;
    if (!begun_.empty() && std::binary_search(begun_.begin(), begun_.end(), c)) continue;
    Event stay{EventKind::ContactStay, {a->slot_, a->generation_}, {b->slot_, b->generation_}, {}, {}};
    SolidContactGeometry(*c, stay.normal, stay.point);
    stays_.push_back(stay);
  }
}

void Backend::Deliver(const Event& event) {
  Collider2D* a = Resolve(event.a);
  Collider2D* b = Resolve(event.b);
  if (!a || !b) return;
  Hook hook = nullptr;
  switch (event.kind) {
    case EventKind::ContactBegin: hook = &Component::OnContactBegin; break;
    case EventKind::ContactStay: hook = &Component::OnContactStay; break;
    case EventKind::TriggerEnter: hook = &Component::OnTriggerEnter; break;
    case EventKind::TriggerExit: hook = &Component::OnTriggerExit; break;
  }
  Notify(*a, *b, event.normal, event.point, hook);
  Notify(*b, *a, event.normal * -1.0f, event.point, hook);
}

void Backend::Notify(Collider2D& self, Collider2D& other, Vec2 normal, Vec2 point, Hook hook) {
  GameObject& object = self.Object();
  const Contact contact{&other.Object(), &other, &self, normal, point};
  CallHooks(object, contact, hook);
  if (self.rigidbody_) {
    GameObject& bodyObject = self.rigidbody_->Object();
    if (&bodyObject != &object) CallHooks(bodyObject, contact, hook);
  }
}

void Backend::CallHooks(GameObject& object, const Contact& contact, Hook hook) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  // By index: a hook may add components to its own object.
  const auto& components = object.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (!component.Started() || !component.Enabled()) continue;
    (component.*hook)(contact);
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  }
}

}  // namespace sf::physics::detail

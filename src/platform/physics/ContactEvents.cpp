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
  touchIndex_.Insert(contact, static_cast<std::uint32_t>(touching_.size()));
  touching_.push_back({contact, ha, hb, steps_});
}

void Backend::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) {
    // Solid contacts have no end hook. Looked up whatever the user data says: a
    // collider may have been cleared for destruction since its contact began.
    std::uint32_t i = 0;
    if (touchIndex_.Erase(contact, i)) {
      touching_[i] = touching_.back();
      touching_.pop_back();
      if (i < touching_.size()) *touchIndex_.Find(touching_[i].contact) = i;
    }
    // One that a hook ends while the stays are being told is not told any more.
    if (tellingStays_) endedWhileTelling_.push_back(contact);
    return;
  }
  // A collider being destroyed has cleared its fixture's user data: its events drop.
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  events_.push_back({EventKind::TriggerExit, {a->slot_, a->generation_}, {b->slot_, b->generation_}, {}, {}});
}

void Backend::SolidContactGeometry(const b2Contact& contact, Vec2& normal, Vec2& point) {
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
  tellingStays_ = true;
  for (const Event& stay : stays_) {
    if (!endedWhileTelling_.empty() &&
        std::find(endedWhileTelling_.begin(), endedWhileTelling_.end(), stay.contact) != endedWhileTelling_.end())
      continue;
    Deliver(stay);
  }
  tellingStays_ = false;
  endedWhileTelling_.clear();
  stays_.clear();
}

namespace {

// Whether a party of a contact has a component to tell of its stays: on the collider's
// object or on its body's. Asked at every step, so a component added later counts.
bool WantsStays(const Collider2D& collider, const Rigidbody2D* body) {
  std::uint32_t hooks = collider.Object().ComponentHooks();
  if (body) hooks |= body->Object().ComponentHooks();
  return (hooks & kHookContactStay) != 0;
}

}  // namespace

void Backend::CollectStays() {
  // Copied, then told: hooks may end contacts and so reorder touching_. Most lasting
  // contacts (food on the ground, the hero on a wall) concern no one: left out here.
  for (const Touch& t : touching_) {
    if (t.begunAt == steps_) continue;
    const Collider2D* a = Resolve(t.a);
    const Collider2D* b = Resolve(t.b);
    if (!a || !b || (!WantsStays(*a, a->rigidbody_) && !WantsStays(*b, b->rigidbody_))) continue;
    stays_.push_back({EventKind::ContactStay, t.a, t.b, {}, {}, t.contact});
  }
}

void Backend::Deliver(const Event& event) {
  Collider2D* a = Resolve(event.a);
  Collider2D* b = Resolve(event.b);
  if (!a || !b) return;
  // A collider switched off keeps its contacts until the next step filters them out.
  if (event.kind == EventKind::ContactStay && (!a->on_ || !b->on_)) return;
  Hook hook = nullptr;
  switch (event.kind) {
    case EventKind::ContactBegin: hook = &Component::OnContactBegin; break;
    case EventKind::ContactStay: hook = &Component::OnContactStay; break;
    case EventKind::TriggerEnter: hook = &Component::OnTriggerEnter; break;
    case EventKind::TriggerExit: hook = &Component::OnTriggerExit; break;
  }
  Geometry geometry{event.normal, event.point, event.contact};
  Notify(*a, *b, geometry, false, hook);
  Notify(*b, *a, geometry, true, hook);
}

void Backend::Notify(Collider2D& self, Collider2D& other, Geometry& geometry, bool isB, Hook hook) {
  GameObject& object = self.Object();
  CallHooks(object, self, other, geometry, isB, hook);
  if (self.rigidbody_) {
    GameObject& bodyObject = self.rigidbody_->Object();
    if (&bodyObject != &object) CallHooks(bodyObject, self, other, geometry, isB, hook);
  }
}

void Backend::CallHooks(GameObject& object, Collider2D& self, Collider2D& other, Geometry& geometry, bool isB,
                        Hook hook) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  const Component* body = self.rigidbody_;
  const std::uint32_t bit = hook == &Component::OnContactStay    ? kHookContactStay
                            : hook == &Component::OnContactBegin ? kHookContactBegin
                            : hook == &Component::OnTriggerEnter ? kHookTriggerEnter
                                                                 : kHookTriggerExit;
  // By index: a hook may add components to its own object.
  const auto& components = object.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    // The party's own collider and body have no hooks: skipping them is the cheap part
    // of telling the stays of objects that have no behaviour (ground, walls).
    if (!(component.HookMask() & bit) || &component == &self || &component == body || !component.Started() ||
        !component.Enabled())
      continue;
    if (geometry.pending) {
      SolidContactGeometry(*geometry.pending, geometry.normal, geometry.point);
      geometry.pending = nullptr;
    }
    const Contact contact{&other.Object(), &other, &self, isB ? geometry.normal * -1.0f : geometry.normal,
                          geometry.point};
    (component.*hook)(contact);
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  }
}

}  // namespace sf::physics::detail

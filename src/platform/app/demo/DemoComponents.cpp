/*
 * Puts four small components to work through the engine's callbacks: routines make objects on a
 * timer, a delayed destroy ends them, contacts are tallied, and a fixed step moves things.
 * Describe publishes fields and methods by name, and RegisterComponents adds the types and ties
 * two flags to statics that their instances share. Spawning goes through SpawnOne whether a round
 * or a direct call asks for it.
 */
#include "platform/app/demo/DemoComponents.h"

#include "platform/core/Flags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/ProgressStore.h"

namespace sf::app::demo {

int Spawner::total = 0;
bool Mover::frozen = false;

void Spawner::Describe(TypeBuilder<Spawner>& t) {
  t.Field("prefab", &Spawner::prefab)
      .Field("interval", &Spawner::interval)
      .Field("spread", &Spawner::spread)
      .Field("limit", &Spawner::limit)
      .Field("spawned", &Spawner::spawned)
      .Method("SpawnOne", &Spawner::SpawnOne)
      .Method("Restart", &Spawner::Restart);
}

void Spawner::Start() { StartRoutine(Round()); }

// Stopping comes first, or the waiting round would go on beside the new one and double the rate.
// The spawned count is kept, so a spawner already at its limit waits one more interval, makes
// nothing and ends.
void Spawner::Restart() {
  StopAllRoutines();
  StartRoutine(Round());
}

void Spawner::SpawnOne() {
  if (!prefab) {
    log::Warning("Spawner on '" + Object().Name() + "' has no prefab");
    return;
  }
  // Checked here as well as in Round, because SpawnOne can also be called directly.
  if (limit > 0 && spawned >= limit) return;
  const Vec3 at = GetTransform().Position();
  const float dx = spread > 0.0f ? random::Range(-spread, spread) : 0.0f;
  GetWorld().Instantiate(*prefab, Vec3{at.x + dx, at.y, at.z});
  ++spawned;
  ++total;
}

// With limit 3, the third round brings spawned to 3 and starts no successor. Without a prefab
// spawned never rises, so the rounds go on and warn each interval.
Routine Spawner::Round() {
  co_await Wait{interval};
  SpawnOne();
  // Each round starts the next instead of looping, so that a changed interval takes
  // effect at once and Restart() needs nothing but a stop.
  if (limit <= 0 || spawned < limit) StartRoutine(Round());
}

void Lifetime::Describe(TypeBuilder<Lifetime>& t) { t.Field("seconds", &Lifetime::seconds); }

void Lifetime::Start() { GetWorld().Destroy(Object(), seconds); }

void Counter::Describe(TypeBuilder<Counter>& t) {
  t.Field("tag", &Counter::tag)
      .Field("storeKey", &Counter::storeKey)
      .Field("count", &Counter::count)
      .Method("ResetCount", &Counter::ResetCount);
}

void Counter::Hit(const Contact& contact) {
  // With a tag set, a contact that has no other object is not counted; with an empty tag it is.
  if (tag.empty() || (contact.other && contact.other->CompareTag(tag))) ++count;
}

void Counter::OnContactBegin(const Contact& contact) { Hit(contact); }
void Counter::OnTriggerEnter(const Contact& contact) { Hit(contact); }

void Counter::OnDisable() {
  if (storeKey.empty() || count == 0) return;
  ProgressStore& store = store::Get();
  store.SetInt(storeKey, store.GetInt(storeKey, 0) + count);
  // Clearing stops a second disable from adding the same hits: a stored 5 and a count of 3 give 8
  // once.
  count = 0;
}

void Mover::Describe(TypeBuilder<Mover>& t) {
  t.Field("velocity", &Mover::velocity).Method("Reverse", &Mover::Reverse);
}

void Mover::FixedUpdate() {
  // Zero is written rather than the step skipped, so that a body does not keep its last velocity;
  // the velocity field itself stays for when the flag clears.
  const Vec2 v = frozen ? Vec2{} : velocity;
  if (auto* body = Object().GetComponent<physics::Rigidbody2D>()) {
    body->SetVelocity(v);
    return;
  }
  const float dt = GetWorld().Time().deltaTime;
  const Vec3 p = GetTransform().Position();
  GetTransform().SetPosition(Vec3{p.x + v.x * dt, p.y + v.y * dt, p.z});
}

void RegisterComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Add<Spawner>();
  r.Add<Lifetime>();
  r.Add<Counter>();
  r.Add<Mover>();
  FlagRegistry::Instance().Register("Spawner.total", &Spawner::total);
  FlagRegistry::Instance().Register("Mover.frozen", &Mover::frozen);
}

}  // namespace sf::app::demo

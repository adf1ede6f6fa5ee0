/*
 * Keeps lists of pending work (routines, delayed calls, ids of objects to destroy) and runs what
 * has come due by time_.time. Stopping or finishing a routine or call only marks its entry dead;
 * the run pass for that list erases it at the end, so indices hold while game code runs inside the
 * pass. Work added during a pass waits for a later one.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"

// The world's timers: routines, delayed calls and timed destruction, all in game time.
namespace sf {

// ---- Routines and delayed calls --------------------------------------------------

void World::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  GameObject& o = *owner.object_;
  if (o.destroyed_ || !o.ActiveInHierarchy()) {
    log::Warning("routine of " + std::string(owner.TypeName()) + " on '" + o.name_ +
                 "' not started: the object is inactive");
    handle.destroy();
    return;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->handle = handle;
  entry->owner = &owner;
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));
  ref.running = true;
  // Runs the body at once, inside the caller, up to its first wait. It may start further routines
  // and so reallocate routines_; ref survives because it refers to the heap entry, not to the
  // vector's slot.
  handle.resume();
  ref.running = false;
  Suspended(ref);
}

void World::Suspended(RoutineEntry& entry) {
  if (entry.handle.done()) {
    entry.dead = true;
    return;
  }
  const auto& promise = entry.handle.promise();
  entry.frameOnly = promise.waitFrameOnly;
  entry.wakeAt = time_.time + static_cast<double>(promise.waitSeconds);
  // With frameCount 100, time 2.0 and a wait of 0.5 s, the routine resumes once time reaches 2.5
  // and not before frame 101, so even a zero wait resumes at most once a frame.
  entry.readyFrame = time_.frameCount + 1;
}

void World::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->dead = true;
}

void World::KillRoutinesOf(const GameObject& object) {
  // Testing dead first means the owner pointer of a dead entry is not followed.
  for (auto& r : routines_)
    if (!r->dead && r->owner->object_ == &object) r->dead = true;
}

std::size_t World::RoutineCount() const {
  std::size_t n = 0;
  for (const auto& r : routines_)
    if (!r->dead) ++n;
  return n;
}

void World::RunRoutines() {
  runningRoutines_ = true;
  // Routines started during this pass are not resumed until the next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.dead || r.readyFrame > time_.frameCount) continue;
    if (!r.frameOnly && time_.time + kTimeEpsilon < r.wakeAt) continue;
    r.running = true;
    r.handle.resume();
    r.running = false;
    // The body may have stopped its own routine. The entry then stays dead, and its handle is
    // destroyed in the sweep below, once the coroutine is suspended.
    if (!r.dead) Suspended(r);
  }
  runningRoutines_ = false;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (!r->dead) return false;
    r->handle.destroy();
    return true;
  });
}

void World::ScheduleCall(Component& owner, std::string key, std::function<void()> call, float delay,
                         float period) {
  auto entry = std::make_unique<CallEntry>();
  entry->owner = &owner;
  entry->key = std::move(key);
  entry->call = std::move(call);
  entry->due = time_.time + std::max(0.0f, delay);
  entry->period = period;
  calls_.push_back(std::move(entry));
}

void World::CancelCalls(const Component& owner) {
  for (auto& c : calls_)
    if (c->owner == &owner) c->dead = true;
}

void World::RunCalls() {
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    CallEntry& c = *calls_[i];
    if (c.dead || c.owner->object_->destroyed_ || time_.time + kTimeEpsilon < c.due) continue;
    if (c.period < 0.0f) c.dead = true;
    else if (c.period > 0.0f) c.due += static_cast<double>(c.period);
    else c.due = time_.time;  // a period of 0 calls once every frame
    // The call may schedule more calls, which reallocates calls_: copy it first.
    std::function<void()> call = c.call;
    call();
  }
  std::erase_if(calls_, [](const std::unique_ptr<CallEntry>& c) { return c->dead; });
}

void World::RunTimedDestroys() {
  if (timedDestroys_.empty()) return;
  std::vector<ObjectId> due;
  std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
    if (time_.time + kTimeEpsilon < t.due) return false;
    due.push_back(t.id);
    return true;
  });
  // Destroying starts only after erase_if has finished with timedDestroys_. An id whose object is
  // already gone resolves to null and is skipped.
  for (ObjectId id : due)
    if (GameObject* o = Resolve(id)) Destroy(*o);
}

}  // namespace sf

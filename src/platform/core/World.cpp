/*
 * Owns the objects and drives them through each frame: input, physics steps, updates, routines,
 * delayed calls, late updates, scene change and drawing. A new object waits in toWake_ for Awake
 * and OnEnable, and its components then wait in toStart_ for Start; update hooks reach started
 * components only. Destroy merely marks and queues, and FlushDestroyed later runs the disable
 * hooks and frees the memory, so pointers survive until a flush. Hooks may create or destroy
 * objects while a loop runs, so queues are swapped out before they are walked and component lists
 * are walked by index.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace sf {
namespace {

// A frame longer than this (a breakpoint, a stalled window) runs at most this much
// physics, so the game slows down instead of spiralling.
constexpr int kMaxStepsPerFrame = 8;

// A root has depth 0, its children 1.
int Depth(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// Frees objects deepest first, so that every component destructor still finds its
// object's parents (and their transforms) alive. Creation order says nothing about
// depth: an older object may have been parented under a newer one. Among objects of
// one depth the newer goes first, as before.
void FreeDeepestFirst(std::vector<std::unique_ptr<GameObject>>& doomed) {
  // Depths are all read before the first object is freed, since Depth follows parent pointers.
  // Depths 1, 0, 1 at indexes 0, 1, 2 give the order 2, 0, 1.
  std::vector<std::pair<int, std::size_t>> order;
  order.reserve(doomed.size());
  for (std::size_t i = 0; i < doomed.size(); ++i) order.emplace_back(Depth(*doomed[i]), i);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  for (const auto& [depth, index] : order) doomed[index].reset();
  doomed.clear();
}

}  // namespace

World::World() = default;

World::~World() {
  // Free objects before systems: components release backend objects (bodies) that the
  // systems own the containers of. No hooks run here; Clear() is the orderly way.
  for (auto& entry : routines_)
    if (entry->handle) entry->handle.destroy();
  routines_.clear();
  calls_.clear();
  byId_.clear();
  std::vector<std::unique_ptr<GameObject>> doomed;
  // Swapped out first, so that objects_ is already empty while the destructors run.
  doomed.swap(objects_);
  FreeDeepestFirst(doomed);
  systemsByClass_.clear();
  systems_.clear();
}

// ---- Objects ------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, nextId_++, std::move(name));
  GameObject& ref = *object;
  byId_[ref.id_] = &ref;
  objects_.push_back(std::move(object));
  ++objectChanges_;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  }
  // Objects that are destroyed but not yet flushed still count towards the limit.
  if (objects_.size() > kMaxObjects) {
    // Past the cap (templates spawning each other without end): the object is made,
    // so that the caller can go on, but it never wakes and goes at the next flush.
    if (!overCapLogged_) {
      overCapLogged_ = true;
      log::Error("the world holds " + std::to_string(kMaxObjects) + " objects, its limit; '" + ref.name_ +
                 "' and every further object are destroyed at once (do templates spawn each other without end?)");
    }
    ref.destroyed_ = true;
    destroyQueue_.push_back(&ref);
    return ref;
  }
  // Only queued, so the caller can add components before Awake runs. The queue holds an id because
  // the object may be gone by then.
  toWake_.push_back(ref.id_);
  return ref;
}

GameObject& World::Instantiate(const Template& t, Vec3 position) {
  GameObject& root = t.Build(*this, position);
  // Named before Wake, so that Awake already sees the final name, such as "Food(Clone)" for a
  // template "Food". Wake also wakes whatever else is waiting.
  root.SetName(t.Name() + "(Clone)");
  Wake();
  return root;
}

// The whole subtree is marked at once, so lookups and hook passes skip it from here on. Only its
// root is queued, because the flush collects the subtree again.
void World::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  std::vector<GameObject*> subtree;
  object.CollectSubtree(subtree);
  for (GameObject* o : subtree) o->destroyed_ = true;
  destroyQueue_.push_back(&object);
}

void World::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay <= 0.0f) {
    Destroy(object);
    return;
  }
  // The deadline is in game time: at time 10 a delay of 2 gives 12, and a time scale of 0 holds it
  // off. The id is kept so that an earlier destruction does no harm.
  timedDestroys_.push_back({object.id_, time_.time + delay});
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name) return o.get();
  return nullptr;
}

// Splits at the first slash: "A/B/C" looks for an object "A" and asks it for "B/C". If that one
// has no such child, the next object of the same name is tried.
GameObject* World::FindByPath(std::string_view path) const {
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) return FindIncludingInactive(path);
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = path.substr(slash + 1);
  // Root objects first, so that a path written from the top means the same object
  // however many nested objects share the root's name.
  for (const bool roots : {true, false}) {
    for (const auto& o : objects_) {
      if (o->destroyed_ || (o->Parent() == nullptr) != roots || o->name_ != head) continue;
      if (GameObject* found = o->FindChild(rest)) return found;
    }
  }
  return nullptr;
}

GameObject* World::Resolve(ObjectId id) const {
  const auto it = byId_.find(id);
  return (it == byId_.end() || it->second->destroyed_) ? nullptr : it->second;
}

int World::Count(std::string_view name) const {
  int n = 0;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name) ++n;
  return n;
}

// Awake may create more objects, which land in the emptied queue and are taken by the next round.
// A nested call, as from Instantiate inside Awake, handles just those newcomers, since the current
// batch is local.
void World::Wake() {
  while (!toWake_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(toWake_);
    for (ObjectId id : batch)
      if (GameObject* o = Resolve(id)) WakeObject(*o);
  }
}

// Every component gets Awake before the first OnEnable, so OnEnable can rely on its neighbours
// being awake. Awake runs on inactive objects too; their OnEnable waits for OnActivated.
void World::WakeObject(GameObject& object) {
  std::vector<Component*> woken;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    // An object can be queued again after a component was added or enabled, so those already awake
    // are passed over.
    if (c->awake_) continue;
    c->awake_ = true;
    c->Awake();
    woken.push_back(c);
  }
  if (object.destroyed_ || !object.ActiveInHierarchy()) return;
  for (Component* c : woken) {
    if (!c->enabled_ || c->enabledCalled_) continue;
    // Set before the hook, so that a nested call does not enable the component twice. This flag
    // pairs OnEnable with OnDisable throughout the class.
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_) toStart_.push_back(c);
  }
}

void World::OnActivated(GameObject& object) {
  std::vector<GameObject*> subtree;
  object.CollectSubtree(subtree);
  for (GameObject* o : subtree) {
    if (o->destroyed_ || !o->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->awake_ || !c->enabled_ || c->enabledCalled_) continue;
      c->enabledCalled_ = true;
      c->OnEnable();
      if (!c->started_) toStart_.push_back(c);
    }
  }
}

// Needs no look at the active flags: enabledCalled_ tells which components are on. started_ stays
// set, so reactivation brings OnEnable again but not Start.
void World::OnDeactivated(GameObject& object) {
  std::vector<GameObject*> subtree;
  object.CollectSubtree(subtree);
  for (GameObject* o : subtree) {
    KillRoutinesOf(*o);
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->enabledCalled_) continue;
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
}

void World::OnComponentEnabled(Component& c) {
  GameObject& o = *c.object_;
  if (!c.awake_) {
    toWake_.push_back(o.id_);
    return;
  }
  if (o.destroyed_ || !o.ActiveInHierarchy() || c.enabledCalled_ || !c.enabled_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
  if (!c.started_) toStart_.push_back(&c);
}

void World::OnComponentDisabled(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::RunStarts() {
  Wake();
  while (!toStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(toStart_);
    for (Component* c : batch) {
      // Things may have changed since queuing. Enabling, disabling and enabling again queues a
      // component twice, but started_ lets Start run once; one that is disabled now is queued
      // again by its next OnEnable.
      if (c->started_ || !c->enabled_ || !c->enabledCalled_) continue;
      const GameObject& o = *c->object_;
      if (o.destroyed_ || !o.ActiveInHierarchy()) continue;
      c->started_ = true;
      c->Start();
    }
    // Wakes what the Start hooks created, so that it starts within this same call.
    Wake();
  }
}

// Calls `hook` on started, enabled components whose mask has `bit`; 0 selects all components. No
// flush may happen during the pass, because it would shrink objects_ below `count` and free
// objects in use.
template <class F>
void World::ForEachLiveComponent(std::uint32_t bit, F&& hook) {
  // Objects made during the pass wait for the next one.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& o = *objects_[i];
    if (o.destroyed_ || (bit != 0 && !(o.componentHooks_ & bit))) continue;
    // Most objects (food, walls, effects) have no component that wants this hook:
    // find that out before walking up the parents for the active flag.
    bool checkedActive = false;
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      if ((bit != 0 && !(c.hookMask_ & bit)) || !c.started_ || !c.enabledCalled_) continue;
      if (!checkedActive) {
        if (!o.ActiveInHierarchy()) break;
        checkedActive = true;
      }
      hook(c);
      // Looks at the object's own flag only. When a parent is deactivated, OnDeactivated clears
      // enabledCalled_, which the check above catches.
      if (o.destroyed_ || !o.active_) break;
    }
  }
}

void World::FlushDestroyed() {
  // A call from inside a disable hook returns here; the outer loop picks up what that hook queued.
  if (flushing_) return;
  flushing_ = true;
  bool freedAny = false;
  // Disable hooks may destroy more objects; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(destroyQueue_);
    for (GameObject* root : batch) {
      // An object parented under this one since Destroy goes with it.
      std::vector<GameObject*> subtree;
      root->CollectSubtree(subtree);
      for (GameObject* o : subtree) o->destroyed_ = true;
      // Runs before the unlinking and freeing, so OnDisable still finds the object under its
      // parent.
      DisableSubtree(*root);
      // Only the root is unlinked, so that a surviving parent keeps no pointer to it; its
      // descendants go along with it.
      if (root->parent_) {
        auto& siblings = root->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
        root->parent_ = nullptr;
      }
      freedAny = true;
    }
  }
  if (freedAny) {
    auto gone = [](const Component* c) { return c->object_->destroyed_; };
    // All pointers to doomed components must go before the objects are freed, since these tests
    // read the owner through them.
    toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), gone), toStart_.end());
    for (auto& r : routines_)
      if (!r->dead && r->owner->object_->destroyed_) r->dead = true;
    for (auto& call : calls_)
      if (call->owner && call->owner->object_->destroyed_) call->dead = true;
    // While routines are being run the list must not shrink, and a coroutine may be destroyed only
    // when suspended. Such entries stay behind, marked dead.
    if (!runningRoutines_) {
      std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
        if (!r->dead || r->running) return false;
        r->handle.destroy();
        return true;
      });
    }
    std::erase_if(calls_, [](const std::unique_ptr<CallEntry>& c) { return c->dead; });
    std::vector<std::unique_ptr<GameObject>> doomed;
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.reserve(objects_.size());
    for (auto& o : objects_) {
      if (o->destroyed_) {
        byId_.erase(o->id_);
        doomed.push_back(std::move(o));
      } else {
        kept.push_back(std::move(o));
      }
    }
    // The survivors keep their order, which decides which of several equal names Find returns.
    // They are put in place before the doomed are freed, so destructors see live objects only.
    objects_.swap(kept);
    ++objectChanges_;
    FreeDeepestFirst(doomed);
  }
  flushing_ = false;
}

void World::DisableSubtree(GameObject& object) {
  KillRoutinesOf(object);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (!c->enabledCalled_) continue;
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) DisableSubtree(*object.children_[i]);
}

void World::Clear() {
  for (const auto& o : objects_)
    if (!o->parent_) Destroy(*o);
  FlushDestroyed();
  timedDestroys_.clear();
}

void World::FocusLost() {
  bool handled = false;
  // The hook is called before `handled` is tested, so each component is told even after one has
  // answered true. A single true prevents the freeze.
  ForEachLiveComponent(0, [&](Component& c) { handled = c.OnFocusLost() || handled; });
  if (handled || frozenByFocus_) return;
  frozenByFocus_ = true;
  scaleBeforeFocusLoss_ = time_.timeScale;
  time_.timeScale = 0.0f;
}

void World::FocusRegained() {
  // Restores the scale only if FocusLost froze it, so a pause set by the game itself stays.
  if (!frozenByFocus_) return;
  frozenByFocus_ = false;
  time_.timeScale = scaleBeforeFocusLoss_;
}

// ---- Scenes -------------------------------------------------------------------

void World::LoadScene(std::string_view name) {
  if (!scenes_.Find(name)) {
    log::Error("unknown scene '" + std::string(name) + "'; staying in '" + activeScene_ + "'");
    return;
  }
  // Only a request: Frame loads the scene after its flush, when no hook pass is running. The last
  // request of a frame wins.
  pendingScene_ = std::string(name);
}

bool World::LoadSceneNow(std::string_view name) {
  const SceneSource* source = scenes_.Find(name);
  if (!source) {
    log::Error("unknown scene '" + std::string(name) + "'; staying in '" + activeScene_ + "'");
    return false;
  }
  std::string error;
  // Checked before anything is destroyed, so a failure leaves the current scene whole.
  if (source->prepare && !source->prepare(error)) {
    log::Error("scene '" + std::string(name) + "' cannot be loaded: " + error);
    return false;
  }
  for (const auto& o : objects_)
    if (!o->parent_ && !o->survivesLoads_) Destroy(*o);
  // Frees the old scene before the new one is built, so its objects do not count towards the
  // object limit.
  FlushDestroyed();
  std::string next(name);  // `name` may be a view of the active name itself
  previousScene_ = activeScene_;
  activeScene_ = std::move(next);
  source->build(*this);
  // Awake and OnEnable run now, Start only with the next RunStarts. After a load from Frame,
  // OnDraw therefore comes before Start.
  Wake();
  return true;
}

// ---- The frame ----------------------------------------------------------------

void World::RunFixedStep() {
  const float frameDelta = time_.deltaTime;
  // Start and FixedUpdate hooks read the fixed step as deltaTime; the frame's own value is put
  // back at the end.
  time_.deltaTime = time_.fixedDeltaTime;
  ++time_.fixedStepCount;
  RunStarts();
  ForEachLiveComponent(kHookFixedUpdate, [](Component& c) { c.FixedUpdate(); });
  for (const auto& s : systems_) s->OnFixedStep(*this, time_.fixedDeltaTime);
  FlushDestroyed();
  time_.deltaTime = frameDelta;
}

void World::Frame(float frameSeconds) {
  // A negative scale counts as 0, so game time never runs backwards.
  const float scale = std::max(0.0f, time_.timeScale);
  ++time_.frameCount;
  time_.unscaledDeltaTime = frameSeconds;
  time_.deltaTime = frameSeconds * scale;
  time_.unscaledTime += frameSeconds;
  time_.time += static_cast<double>(time_.deltaTime);

  for (const auto& s : systems_) s->OnInput(*this);
  RunStarts();

  // Time that does not fill a step is carried over: with a step of 0.02, a frame of 0.05 runs two
  // steps and leaves 0.01, and the next such frame runs three.
  accumulator_ += static_cast<double>(time_.deltaTime);
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  // The epsilon keeps rounding errors from putting off a step that is due.
  while (accumulator_ + kTimeEpsilon >= step) {
    if (steps == kMaxStepsPerFrame) {
      // Drops the backlog: at a step of 0.02, a one-second frame runs 0.16 seconds of physics and
      // forgets the rest.
      accumulator_ = 0.0;
      break;
    }
    accumulator_ -= step;
    RunFixedStep();
    ++steps;
  }

  for (const auto& s : systems_) s->OnButtons(*this);
  RunStarts();
  ForEachLiveComponent(kHookUpdate, [](Component& c) { c.Update(); });

  RunRoutines();
  RunCalls();
  RunTimedDestroys();

  // Objects made by updates, routines or calls start here, in time for this frame's LateUpdate.
  RunStarts();
  ForEachLiveComponent(kHookLateUpdate, [](Component& c) { c.LateUpdate(); });

  FlushDestroyed();
  if (!pendingScene_.empty()) {
    std::string next;
    // Emptied before loading, so that a request made by an Awake hook of the new scene is kept for
    // the next frame.
    next.swap(pendingScene_);
    LoadSceneNow(next);
  }
  for (const auto& s : systems_) s->OnDraw(*this);
}

}  // namespace sf

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/ClassId.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace sf {

class World;

/// An engine subsystem (physics, input, UI, drawing) that the frame loop calls at
/// fixed points of the frame. Owned by the World; removed only with it.
class System {
 public:
  virtual ~System() = default;
  /// Start of the frame: read input devices.
  virtual void OnInput(World&) {}
  /// Inside each fixed step, after every FixedUpdate: step the physics and dispatch
  /// its contact hooks.
  virtual void OnFixedStep(World&, float dt) { (void)dt; }
  /// After the fixed steps: run queued button presses, one at a time.
  virtual void OnButtons(World&) {}
  /// End of the frame: draw.
  virtual void OnDraw(World&) {}
};

/// Owns every object of the running game; EngineWorld runs its frame loop.
///
/// The frame order (World::Frame), relied on throughout the game:
///   1. input            systems' OnInput
///   2. wakes and starts  Awake/OnEnable of new components, then Start of those not started
///   3. fixed steps      0.02 s of game time each, from an accumulator of scaled frame
///                       time; in each: starts, every FixedUpdate, physics step with its
///                       contact and trigger hooks, then deferred destruction
///   4. button presses   systems' OnButtons
///   5. updates          starts, then every Update
///   6. timers           routines whose wait is over (in start order), delayed calls
///                       that are due, then timed destruction that is due
///   7. late updates     starts, then every LateUpdate
///   8. destruction      deferred destruction, then a scene load asked for this frame
///   9. drawing          systems' OnDraw
/// At time scale 0 step 3 runs no steps and step 6 finds nothing due, while steps 4, 5
/// and 7 still run.
///
/// This is the face the game sees (Component::GetWorld): objects, scenes, time,
/// systems, quitting. The loop itself is EngineWorld's (platform/core/EngineWorld.h),
/// the class that runners make, as a sound service has one face for the game and a
/// wider one for the main loop.
class World {
 public:
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Objects -------------------------------------------------------------------
  /// The most objects a world holds at once, far beyond any scene; past it a new
  /// object is destroyed at once, never woken, and one error says so.
  static constexpr std::size_t kMaxObjects = 200000;
  /// Makes an empty object (a root unless a parent is given). Its components wake
  /// at the next safe point, or at once with Wake().
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// Makes a template at `position`, unturned, named "<template>(Clone)", awake.
  GameObject& Instantiate(const Template& t, Vec3 position);
  GameObject& Instantiate(const Template& t, Vec2 position) { return Instantiate(t, Vec3{position.x, position.y, 0}); }
  /// Destroys the object with its children at the next safe point. From now on it
  /// gets no hooks and is not found; pointers to it stay valid until then.
  void Destroy(GameObject& object);
  /// Destroys it after `delay` seconds of game time.
  void Destroy(GameObject& object, float delay);

  /// A live, active object with that name (the first made), or null.
  GameObject* Find(std::string_view name) const;
  /// A live object with that name, active or not.
  GameObject* FindIncludingInactive(std::string_view name) const;
  /// The live object at a path, active or not, as scenarios and tools write it (null if
  /// none): "Name" is FindIncludingInactive(Name); "Root/Child/Leaf" goes down the
  /// children from a root object named Root, or, when no root object has that path,
  /// from the first live object named Root anywhere ("PauseMenu/Resume" under a canvas).
  GameObject* FindByPath(std::string_view path) const;
  /// A live object by id, or null.
  GameObject* Resolve(ObjectId id) const;
  /// Counts live objects with that name.
  int Count(std::string_view name) const;
  /// The first live component of type T in the world.
  template <class T>
  T* FindComponent() const {
    for (const auto& o : objects_)
      if (!o->destroyed_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Every object in creation order, destroyed ones included until they are freed.
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  /// Grows whenever an object is made or freed or a component is added: a list of
  /// objects picked by their components stays right while this stays the same.
  std::uint64_t ObjectChanges() const { return objectChanges_; }

  // ---- Scenes and templates ----------------------------------------------------
  SceneRegistry& Scenes() { return scenes_; }
  TemplateRegistry& Templates() { return templates_; }
  /// Asks for a scene load at the end of this frame (step 8). An unknown name is
  /// logged as an error and the current scene keeps running.
  void LoadScene(std::string_view name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  /// The scene that ran before the active one (empty for the first scene of a world).
  const std::string& PreviousSceneName() const { return previousScene_; }

  // ---- Time and the frame --------------------------------------------------------
  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }

  // ---- Systems -----------------------------------------------------------------
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    systemsByClass_.clear();
    return ref;
  }
  /// The first system that is a T, or null. Searched once per class, then indexed.
  template <class T>
  T* GetSystem() const {
    const std::uint32_t id = detail::ClassId<T>();
    if (id < systemsByClass_.size() && systemsByClass_[id].known) return static_cast<T*>(systemsByClass_[id].system);
    T* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (id >= systemsByClass_.size()) systemsByClass_.resize(id + 1);
    systemsByClass_[id] = {found, true};
    return found;
  }

  // ---- Application -------------------------------------------------------------
  /// Asks the runner to end the game in an orderly way after this frame.
  void RequestQuit() { quitRequested_ = true; }

 protected:
  // The frame loop's face, public in EngineWorld: what only the runners (the app's
  // headless, scenario and window runners, tests and benchmarks) call.
  World();

  /// Runs one frame of `frameSeconds` real seconds (see the order above).
  void Frame(float frameSeconds);
  /// Loads at once, between frames. Returns false, with the error logged and the
  /// current scene untouched, for an unknown or broken scene.
  bool LoadSceneNow(std::string_view name);
  /// Wakes every component that has not woken yet (objects assembled in code).
  void Wake();
  /// Destroys every object, running their disable hooks (orderly shutdown).
  void Clear();
  bool QuitRequested() const { return quitRequested_; }
  /// Tells the game that the window lost or regained focus. Components may handle the
  /// loss (OnFocusLost); if none does, time is frozen until focus returns and then
  /// put back to the scale it had.
  void FocusLost();
  void FocusRegained();
  /// Routines currently alive (tests and benchmarks).
  std::size_t RoutineCount() const;

 private:
  // What components and objects tell the world of themselves.
  friend class Component;
  friend class GameObject;
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void ScheduleCall(Component& owner, std::string key, std::function<void()> call, float delay, float period);
  void CancelCalls(const Component& owner);
  void OnActivated(GameObject& object);
  void OnDeactivated(GameObject& object);
  void OnComponentEnabled(Component& component);
  void OnComponentDisabled(Component& component);

  /// Slack when comparing game times, so that a wait of exactly N frames ends on the Nth.
  static constexpr double kTimeEpsilon = 1e-9;
  bool overCapLogged_ = false;

  struct RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    double wakeAt = 0.0;
    bool frameOnly = false;
    std::uint64_t readyFrame = 0;
    bool dead = false;
    bool running = false;
  };
  struct CallEntry {
    Component* owner = nullptr;
    std::string key;
    std::function<void()> call;
    double due = 0.0;
    float period = -1.0f;
    bool dead = false;
  };
  struct TimedDestroy {
    ObjectId id = 0;
    double due = 0.0;
  };

  void Suspended(RoutineEntry& entry);
  void RunStarts();
  void WakeObject(GameObject& object);
  void RunFixedStep();
  void RunRoutines();
  void RunCalls();
  void RunTimedDestroys();
  void FlushDestroyed();
  void DisableSubtree(GameObject& object);
  void KillRoutinesOf(const GameObject& object);
  /// Calls `hook` on every started, enabled component of a live active object whose
  /// class overrides `hookBit` (0: every component).
  template <class F>
  void ForEachLiveComponent(std::uint32_t hookBit, F&& hook);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<ObjectId, GameObject*> byId_;
  ObjectId nextId_ = 1;
  std::uint64_t objectChanges_ = 0;
  std::vector<ObjectId> toWake_;
  std::vector<Component*> toStart_;
  std::vector<GameObject*> destroyQueue_;
  bool flushing_ = false;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  bool runningRoutines_ = false;
  std::vector<std::unique_ptr<CallEntry>> calls_;
  std::vector<TimedDestroy> timedDestroys_;

  SceneRegistry scenes_;
  TemplateRegistry templates_;
  std::string activeScene_;
  std::string previousScene_;
  std::string pendingScene_;

  GameTime time_;
  double accumulator_ = 0.0;
  bool quitRequested_ = false;
  bool frozenByFocus_ = false;
  float scaleBeforeFocusLoss_ = 1.0f;

  std::vector<std::unique_ptr<System>> systems_;
  struct KnownSystem {
    System* system = nullptr;
    bool known = false;
  };
  mutable std::vector<KnownSystem> systemsByClass_;  ///< By ClassId; cleared by AddSystem.
};

}  // namespace sf

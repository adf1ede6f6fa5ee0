#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/ClassId.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace sf {

class GameObject;
class Transform;
class World;

/// What a contact or trigger hook is told about the other party. The other object
/// stays readable for the whole dispatch even if it was destroyed in the same step.
struct Contact {
  GameObject* other = nullptr;         ///< The other party's object.
  Component* otherCollider = nullptr;  ///< The other party's collider component.
  Component* collider = nullptr;       ///< This party's collider component.
  Vec2 normal;                         ///< Unit normal, from this party toward the other (solid contacts).
  Vec2 point;                          ///< A contact point in world units (solid contacts).
};

/// Bits of Component::HookMask(): which of the per-frame and contact hooks a class
/// overrides, so that the frame loop and the physics skip the others.
enum HookBit : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookContactBegin = 1u << 3,
  kHookContactStay = 1u << 4,
  kHookTriggerEnter = 1u << 5,
  kHookTriggerExit = 1u << 6,
  kHookAll = 0x7Fu,
};

/// Base of every behaviour attached to a GameObject. Override the hooks you need.
///
/// Hook timing (one frame, see World::Frame for the whole order):
/// all hooks run on the main thread, one at a time, and only while the component is
/// enabled and its object active in the hierarchy (OnDisable excepted). Do not read
/// the wall clock in hooks: use GetWorld().Time(), so that pause and headless runs work.
class Component {
 public:
  virtual ~Component() = default;

  virtual std::string_view TypeName() const = 0;
  /// The hooks this class overrides (HookBit); SF_COMPONENT works it out at compile time.
  virtual std::uint32_t Hooks() const { return kHookAll; }
  /// Hooks(), read once when the component is attached.
  std::uint32_t HookMask() const { return hookMask_; }
  /// The registered description of this class (null for an unregistered class).
  virtual const TypeInfo* Info() const = 0;

  /// This component as a T (its class or a base of it), or null. Asked once per pair
  /// of classes (by dynamic_cast) and then read from a table: no type names compared.
  template <class T>
  T* As() {
    static_assert(std::is_base_of_v<Component, T>, "As<T>: T must be a component class");
    if constexpr (std::is_same_v<T, Component>) {
      return this;
    } else {
      if (!answers_) return dynamic_cast<T*>(this);
      const std::uint32_t id = detail::ClassId<T>();
      auto known = answers_->Get(id);
      if (known == detail::ClassAnswers::kUnknown) {
        const bool yes = dynamic_cast<T*>(this) != nullptr;
        answers_->Set(id, yes);
        known = yes ? detail::ClassAnswers::kYes : detail::ClassAnswers::kNo;
      }
      return known == detail::ClassAnswers::kYes ? static_cast<T*>(this) : nullptr;
    }
  }

  GameObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return enabled_; }
  /// Switching off calls OnDisable, switching on calls OnEnable (while the object is active).
  void SetEnabled(bool enabled);
  bool Started() const { return started_; }

  /// Starts a routine of this component. Its first step runs before this call returns;
  /// it is resumed by the world until it finishes or this object is destroyed or
  /// deactivated. A routine started on an inactive object does not run (logged).
  void StartRoutine(Routine routine);
  /// Ends every routine of this component.
  void StopAllRoutines();

  /// Calls a member function of this component after `delay` seconds of game time.
  template <class C>
  void Invoke(void (C::*fn)(), float delay) {
    ScheduleCall(MethodKey(fn), [this, fn] { (static_cast<C*>(this)->*fn)(); }, delay, -1.0f);
  }
  /// Calls it after `delay`, then every `period` seconds of game time.
  template <class C>
  void InvokeRepeating(void (C::*fn)(), float delay, float period) {
    ScheduleCall(MethodKey(fn), [this, fn] { (static_cast<C*>(this)->*fn)(); }, delay, period);
  }
  /// Delayed call of an operation described by name in the class's TypeInfo
  /// (no-argument operations only). An unknown name is logged and ignored.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float period);
  /// Cancels every pending delayed call of this component.
  void CancelInvoke();

  // ---- Hooks ---------------------------------------------------------------------
  /// Once, when the object is first built (scene load, Instantiate, or the next frame
  /// for objects assembled in code), after every field is filled. Runs for inactive
  /// objects too. Engine components create their backend objects here.
  virtual void Awake() {}
  /// After Awake and whenever the component becomes enabled and its object active.
  virtual void OnEnable() {}
  /// Once, before the first FixedUpdate or Update, while enabled and active.
  virtual void Start() {}
  /// Every frame. GetWorld().Time().deltaTime is the scaled frame time in seconds.
  virtual void Update() {}
  /// Every fixed physics step (0.02 s of game time). Steering sets body velocities here.
  virtual void FixedUpdate() {}
  /// Every frame after updates, routines and delayed calls.
  virtual void LateUpdate() {}
  /// A solid contact began (after the physics step; the world is unlocked, so bodies
  /// may be changed and objects made or destroyed here).
  virtual void OnContactBegin(const Contact&) {}
  /// Every further physics step while a solid contact lasts.
  virtual void OnContactStay(const Contact&) {}
  /// An overlap with a trigger (sensor) collider began / ended.
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  /// When the component stops being enabled-and-active: switched off, object
  /// deactivated, destroyed, or its scene unloaded.
  virtual void OnDisable() {}
  /// The window lost the player's focus (another app came to the front, the phone
  /// locked). Return true when this component took care of it (a pause panel opened);
  /// when no component does, the engine freezes time until focus returns.
  virtual bool OnFocusLost() { return false; }

 private:
  friend class GameObject;
  friend class World;

  template <class F>
  static std::string MethodKey(F fn) {
    return std::string(reinterpret_cast<const char*>(&fn), sizeof(fn));
  }
  void ScheduleCall(std::string key, std::function<void()> call, float delay, float period);
  /// The answers of this component's own class and the class itself (SF_COMPONENT).
  virtual detail::ClassAnswers& ClassAnswersOfType() const = 0;
  virtual const std::type_info& DeclaredType() const = 0;

  GameObject* object_ = nullptr;
  /// Its class's answers; null (As falls back to dynamic_cast) until attached, or when
  /// the class did not declare itself with SF_COMPONENT and would read a base's table.
  detail::ClassAnswers* answers_ = nullptr;
  std::uint32_t hookMask_ = kHookAll;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  ///< OnEnable ran and OnDisable has not yet.
};

}  // namespace sf

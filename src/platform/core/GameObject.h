#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sf {

class GameObject;
class World;

using ObjectId = std::uint64_t;

/// Told when code moves an object, so that a physics body can follow (teleport).
class TransformListener {
 public:
  virtual ~TransformListener() = default;
  virtual void OnTransformMoved(GameObject& object) = 0;
};

/// Position (x, y in world units, z orders drawing), a roll angle about z and a turn
/// of 0 or 180 degrees about the vertical axis. A turned object is drawn mirrored,
/// its right direction is (-1, 0) (before roll), and its children's offsets mirror.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 LocalPosition() const { return local_; }
  void SetLocalPosition(Vec3 p);
  /// World position.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  void SetPosition(Vec2 p) { SetPosition(Vec3{p.x, p.y, Position().z}); }

  /// Turned half a turn about the vertical axis (own flag only / in the world).
  bool LocalTurned() const { return turned_; }
  void SetLocalTurned(bool turned);
  bool Turned() const;
  /// The turn as an angle about the vertical axis: 0 or 180 degrees. Any other value
  /// given is taken to the nearer of the two.
  float LocalYaw() const { return turned_ ? 180.0f : 0.0f; }
  void SetLocalYaw(float degrees);

  /// Roll about z in degrees, counter-clockwise (own / world).
  float LocalAngle() const { return angle_; }
  void SetLocalAngle(float degrees);
  float Angle() const;

  /// Unit directions in world terms: right is (1, 0) unturned, (-1, 0) turned; both roll.
  Vec2 Right() const;
  Vec2 Up() const;

  /// Maps a point given in this object's local frame to world units, and back.
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;

  /// Used by physics after a step: sets the world pose without telling the listener.
  void SetWorldPoseFromPhysics(Vec2 position, float angleDegrees);

 private:
  friend class GameObject;
  void Moved();
  GameObject& owner_;
  Vec3 local_;
  float angle_ = 0.0f;
  bool turned_ = false;
};

/// A scene object: name, tag, layer, active flag, transform, components, children.
/// Owned by its World; make them with World::CreateObject or World::Instantiate and end
/// them with World::Destroy.
class GameObject {
 public:
  GameObject(World& world, ObjectId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectId Id() const { return id_; }
  World& GetWorld() const { return world_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0..31; other values are clamped into the range.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own flag, and whether it and all its parents are active.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  /// Shows or hides the object with its children: OnDisable / OnEnable hooks run for
  /// the components whose state changes; deactivation ends their routines.
  void SetActive(bool active);

  /// Destroy has been asked for; the object gets no more hooks and is freed at the
  /// next safe point.
  bool IsDestroyed() const { return destroyed_; }

  /// Keeps this root object (and its children) alive across scene loads.
  void DontDestroyOnLoad() { survivesLoads_ = true; }
  bool SurvivesLoads() const { return survivesLoads_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  /// Reparents, keeping the world position. Null makes it a root.
  void SetParent(GameObject* parent);
  /// A direct child with that name, or a descendant by a path "a/b/c".
  GameObject* FindChild(std::string_view path) const;

  /// Adds a component built in place. It wakes at the next safe point (or at once
  /// when the object is already part of a running scene and `World::Wake` is called).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  /// Adds a component made elsewhere (the scene loader).
  Component& Attach(std::unique_ptr<Component> component);

  /// The first component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = c->template As<T>()) return t;
    return nullptr;
  }
  /// The first component of T on this object or a descendant (active or not).
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  /// The first component whose registered type name is `type`, or null.
  Component* GetComponentByType(std::string_view type) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Every HookBit that one of its components overrides (components are never
  /// removed, so this only grows): the engine skips objects that want no such hook.
  std::uint32_t ComponentHooks() const { return componentHooks_; }

  /// Engine use: the physics body that follows this object's transform.
  void SetTransformListener(TransformListener* listener) { listener_ = listener; }
  TransformListener* GetTransformListener() const { return listener_; }

 private:
  friend class World;
  friend class Transform;

  void NotifyMoved();
  void CollectSubtree(std::vector<GameObject*>& out);

  World& world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool survivesLoads_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t componentHooks_ = 0;
  TransformListener* listener_ = nullptr;
};

}  // namespace sf

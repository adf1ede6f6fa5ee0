#pragma once

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace sf {
class Component;
class World;
}  // namespace sf

/// What a scenario's PATH and TARGET words name. Every module's commands resolve them
/// here, so that a PATH means the same in `expect active`, `press`, `expect slider`,
/// `expect anim` and `expect playing`, and a missing object reads the same everywhere.
namespace sf::scenario {

/// The object a scenario PATH names, active or not (null with `error` when none):
///   "Name"             a live object with that name (the first made);
///   "Root/Child/Leaf"  from a live root-level object named Root, down its children
///                      (else from the first live object named Root; World::FindByPath);
///   "Type.field"       the object that a field (an object or component reference) of
///                      the one live component of the registered type Type refers to.
/// `error` is "no object at 'PATH'", or for "Type.field" what was missing.
GameObject* FindObjectAt(const World& world, std::string_view path, std::string& error);

/// The component T on the object at PATH (null with `error`: as FindObjectAt, or
/// "'PATH' has no T").
template <class T>
T* FindAt(const World& world, std::string_view path, std::string& error) {
  GameObject* object = FindObjectAt(world, path, error);
  if (!object) return nullptr;
  T* component = object->GetComponent<T>();
  if (!component) error = "'" + std::string(path) + "' has no " + std::string(T::kTypeName);
  return component;
}

/// Whether `path` is of the "Type.field" form (its head is a registered component type).
bool IsFieldPath(std::string_view path);

/// What can be known of a PATH before the run: not empty, no empty step between
/// slashes, and for "Type.field" a field of Type that refers to an object or a
/// component. Empty when it may name an object.
std::string CheckPath(std::string_view path);

/// The component a scenario TARGET names (null with `error` when none or several):
///   "Type"       the one live component of that type in the world;
///   "PATH:Type"  the component of that type on the object at PATH (any PATH form).
Component* FindComponentAt(const World& world, std::string_view target, std::string& error);

/// What can be known of a TARGET before the run: a registered type, and its PATH as
/// CheckPath checks it.
std::string CheckTarget(std::string_view target);

/// The type name in a TARGET ("Type" or "PATH:Type").
std::string_view TargetType(std::string_view target);

/// Splits "TARGET.member" at its last dot; false when there is no dot or a side is empty.
bool SplitMember(std::string_view text, std::string_view& target, std::string_view& member);

/// "Root/Child/Leaf" for an object (its names from the root down).
std::string PathOf(const GameObject& object);

}  // namespace sf::scenario

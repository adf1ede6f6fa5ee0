#pragma once

#include <string>
#include <string_view>

namespace sf {
class Component;
class GameObject;
class World;
}  // namespace sf

namespace sf::app {

/// The object a scenario PATH names, active or not (null with `error` when none):
///   "Name"             a live object with that name (the first made);
///   "Root/Child/Leaf"  from a live root-level object named Root, down its children
///                      (else from the first live object named Root; World::FindByPath);
///   "Type.field"       the object that a field (an object or component reference) of
///                      the one live component of the registered type Type refers to.
GameObject* FindObjectAt(const World& world, std::string_view path, std::string& error);

/// Whether `path` is of the "Type.field" form (its head is a registered component type).
bool IsFieldPath(std::string_view path);

/// The component a scenario TARGET names (null with `error` when none or several):
///   "Type"       the one live component of that type in the world;
///   "PATH:Type"  the component of that type on the object at PATH.
Component* FindComponentAt(const World& world, std::string_view target, std::string& error);

/// The type name in a TARGET ("Type" or "PATH:Type").
std::string_view TargetType(std::string_view target);

/// Splits "TARGET.member" at its last dot; false when there is no dot or a side is empty.
bool SplitMember(std::string_view text, std::string_view& target, std::string_view& member);

/// "Root/Child/Leaf" for an object (its names from the root down).
std::string PathOf(const GameObject& object);

}  // namespace sf::app

/*
 * Turns the text a script uses to name objects and components into live pointers, and validates
 * that text without a world. A path is either slash-separated object names or Type.field, which
 * follows a reference held by a component; a target is a type, optionally preceded by a path and a
 * colon. FindObjectAt and FindComponentAt call each other to resolve nested forms, and answer null
 * with error filled in on failure. CheckPath and CheckTarget consult only the component registry,
 * so whether an object exists is settled by the Find functions.
 */
#include "platform/scenario/Paths.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace sf::scenario {

namespace {

/// Every live component of a type, one per object at most.
std::vector<Component*> LiveComponents(const World& world, std::string_view type) {
  std::vector<Component*> found;
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed()) continue;
    if (Component* c = o->GetComponentByType(type)) found.push_back(c);
  }
  return found;
}

}  // namespace

// Splits at the last dot, so "A.b.c" gives "A.b" and "c". A dot at either end is refused, and both
// outputs are then left unchanged.
bool SplitMember(std::string_view text, std::string_view& target, std::string_view& member) {
  const auto dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return false;
  target = text.substr(0, dot);
  member = text.substr(dot + 1);
  return true;
}

// An object name may itself contain a dot: "Box.01" counts as a field path only if "Box" is a
// registered component type.
bool IsFieldPath(std::string_view path) {
  std::string_view type, field;
  if (path.find('/') != std::string_view::npos || !SplitMember(path, type, field)) return false;
  return ComponentRegistry::Instance().Find(type) != nullptr;
}

std::string_view TargetType(std::string_view target) {
  const auto colon = target.rfind(':');
  return colon == std::string_view::npos ? target : target.substr(colon + 1);
}

// "Menu/Play:Button" looks on that one object; a bare "Button" must match exactly one live
// component, since picking among several would be arbitrary.
Component* FindComponentAt(const World& world, std::string_view target, std::string& error) {
  const auto colon = target.rfind(':');
  const std::string_view type = TargetType(target);
  if (colon != std::string_view::npos) {
    const std::string_view path = target.substr(0, colon);
    GameObject* object = FindObjectAt(world, path, error);
    if (!object) return nullptr;
    Component* c = object->GetComponentByType(type);
    if (!c) error = "'" + std::string(path) + "' has no " + std::string(type);
    return c;
  }
  const std::vector<Component*> found = LiveComponents(world, type);
  if (found.size() == 1) return found.front();
  if (found.empty()) error = "no live " + std::string(type);
  else
    error = std::to_string(found.size()) + " live " + std::string(type) + " components (name one as PATH:" +
            std::string(type) + ")";
  return nullptr;
}

GameObject* FindObjectAt(const World& world, std::string_view path, std::string& error) {
  if (IsFieldPath(path)) {
    std::string_view type, fieldName;
    SplitMember(path, type, fieldName);
    Component* c = FindComponentAt(world, type, error);
    if (!c) return nullptr;
    // A component without type info is reported like one lacking the field.
    const FieldInfo* field = c->Info() ? c->Info()->FindField(fieldName) : nullptr;
    if (!field || field->isList || (field->type != FieldType::Object && field->type != FieldType::Component)) {
      error = std::string(type) + " has no object or component field '" + std::string(fieldName) + "'";
      return nullptr;
    }
    void* slot = field->address(*c);
    GameObject* object = nullptr;
    // An object slot holds a GameObject pointer and is read directly; a component slot goes
    // through the field's own reader, and its owning object is the answer.
    if (field->type == FieldType::Object) object = *static_cast<GameObject**>(slot);
    else if (Component* target = field->readComponent(slot)) object = &target->Object();
    if (!object || object->IsDestroyed()) {
      error = std::string(path) + " refers to no live object";
      return nullptr;
    }
    return object;
  }
  GameObject* object = world.FindByPath(path);
  if (!object) error = "no object at '" + std::string(path) + "'";
  return object;
}

std::string CheckPath(std::string_view path) {
  if (path.empty()) return "an empty PATH";
  if (IsFieldPath(path)) {
    std::string_view type, fieldName;
    SplitMember(path, type, fieldName);
    const TypeInfo* info = ComponentRegistry::Instance().Find(type);
    // info cannot be null here, because IsFieldPath has just found the type.
    const FieldInfo* field = info->FindField(fieldName);
    if (!field || field->isList || (field->type != FieldType::Object && field->type != FieldType::Component))
      return std::string(type) + " has no object or component field '" + std::string(fieldName) + "'";
    return {};
  }
  // Each pass checks one step. "A//B" fails with slash equal to at (2), and "A/" fails when at
  // reaches the size with no slash left.
  for (std::size_t at = 0;;) {
    const std::size_t slash = path.find('/', at);
    if (slash == at || (slash == std::string_view::npos && at == path.size()))
      return "'" + std::string(path) + "' has an empty step between slashes";
    if (slash == std::string_view::npos) return {};
    at = slash + 1;
  }
}

std::string CheckTarget(std::string_view target) {
  const std::string_view type = TargetType(target);
  if (type.empty() || !ComponentRegistry::Instance().Find(type)) return "no component type '" + std::string(type) + "'";
  const auto colon = target.rfind(':');
  if (colon == std::string_view::npos) return {};
  // Nothing before the colon, as in ":Button", is caught here as an empty PATH.
  return CheckPath(target.substr(0, colon));
}

// Walks up from the object, putting each parent's name in front. Siblings with the same name give
// the same path.
std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

}  // namespace sf::scenario

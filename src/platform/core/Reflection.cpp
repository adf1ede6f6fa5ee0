/*
 * Moves component fields in and out of the loosely typed Value and holds the table of component
 * classes. A FieldInfo knows its member only as a void* from `address`; Get and Set cast that back
 * by `type` and `isList`, which TypeBuilder derives from the member's C++ type, so the three must
 * always agree. Get turns references into names and lists into lengths, while Set writes plain
 * values only. The registry keeps each TypeInfo behind a unique_ptr, so pointers handed out by
 * Find stay good while further classes are added.
 */
#include "platform/core/Reflection.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace sf {

std::string ValueToString(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, int>) return std::to_string(v);
        else if constexpr (std::is_same_v<T, float>) {
          // A stream keeps six significant digits and drops trailing zeros: 2.0f reads "2", where
          // std::to_string would give "2.000000".
          std::ostringstream out;
          out << v;
          return out.str();
        } else return v;
      },
      value);
}

std::string_view FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Bool: return "bool";
    case FieldType::Int: return "int";
    case FieldType::Float: return "float";
    case FieldType::String: return "string";
    case FieldType::Vec2: return "vec2";
    case FieldType::Color: return "colour";
    case FieldType::Object: return "object reference";
    case FieldType::Component: return "component reference";
    case FieldType::Template: return "template reference";
    case FieldType::Sprite: return "sprite reference";
    case FieldType::Sound: return "sound reference";
    case FieldType::LayerMask: return "layer list";
  }
  return "?";
}

// The component must be of the class that described the field, because `address` casts to that
// class unchecked. A null reference reads as an empty string.
Value FieldInfo::Get(Component& component) const {
  void* slot = address(component);
  if (isList) {
    // A list reads as its length; scenarios compare it with numbers.
    switch (type) {
      // The cast must name the exact element type: a vector works out its size from the distance
      // between its pointers and the size of one element.
      case FieldType::Int: return static_cast<int>(static_cast<std::vector<int>*>(slot)->size());
      case FieldType::Float: return static_cast<int>(static_cast<std::vector<float>*>(slot)->size());
      case FieldType::String: return static_cast<int>(static_cast<std::vector<std::string>*>(slot)->size());
      case FieldType::Object: return static_cast<int>(static_cast<std::vector<GameObject*>*>(slot)->size());
      case FieldType::Template: return static_cast<int>(static_cast<std::vector<TemplateRef>*>(slot)->size());
      case FieldType::Sprite: return static_cast<int>(static_cast<std::vector<SpriteRef>*>(slot)->size());
      case FieldType::Sound: return static_cast<int>(static_cast<std::vector<SoundRef>*>(slot)->size());
      default: return 0;
    }
  }
  switch (type) {
    case FieldType::Bool: return *static_cast<bool*>(slot);
    case FieldType::Int: return *static_cast<int*>(slot);
    case FieldType::Float: return *static_cast<float*>(slot);
    case FieldType::String: return *static_cast<std::string*>(slot);
    case FieldType::Vec2: {
      const Vec2 v = *static_cast<Vec2*>(slot);
      // The parts are joined by a space, so {1.5, 2} reads "1.5 2".
      return ValueToString(v.x) + " " + ValueToString(v.y);
    }
    case FieldType::Color: {
      const Color c = *static_cast<Color*>(slot);
      return ValueToString(c.r) + " " + ValueToString(c.g) + " " + ValueToString(c.b) + " " + ValueToString(c.a);
    }
    case FieldType::Object: {
      GameObject* object = *static_cast<GameObject**>(slot);
      return object ? object->Name() : std::string();
    }
    case FieldType::Component: {
      // The slot holds a pointer to the concrete class, so the typed reader made by TypeBuilder
      // has to fetch it and convert it to Component*.
      Component* target = readComponent(slot);
      return target ? target->Object().Name() : std::string();
    }
    case FieldType::Template: {
      TemplateRef t = *static_cast<TemplateRef*>(slot);
      return t ? t->Name() : std::string();
    }
    case FieldType::Sprite: return static_cast<SpriteRef*>(slot)->name;
    case FieldType::Sound: return static_cast<SoundRef*>(slot)->name;
    // The bits read as one number: layers 0 and 3 give 9. Set takes the same number back.
    case FieldType::LayerMask: return static_cast<int>(static_cast<LayerMask*>(slot)->bits);
  }
  return 0;
}

// The Value must hold the very type of the field; on a mismatch the field keeps its old value.
// `check` is not consulted here. In each return the comma operator stores first and then yields
// true.
bool FieldInfo::Set(Component& component, const Value& value) const {
  if (isList) return false;
  void* slot = address(component);
  switch (type) {
    case FieldType::Bool:
      if (auto* b = std::get_if<bool>(&value)) return *static_cast<bool*>(slot) = *b, true;
      return false;
    case FieldType::Int:
      if (auto* i = std::get_if<int>(&value)) return *static_cast<int*>(slot) = *i, true;
      return false;
    case FieldType::Float:
      if (auto* f = std::get_if<float>(&value)) return *static_cast<float*>(slot) = *f, true;
      // A whole number fits a float field, so 3 is stored as 3.0f. The reverse is refused: an Int
      // field takes no float.
      if (auto* i = std::get_if<int>(&value)) return *static_cast<float*>(slot) = static_cast<float>(*i), true;
      return false;
    case FieldType::String:
      if (auto* s = std::get_if<std::string>(&value)) return *static_cast<std::string*>(slot) = *s, true;
      return false;
    case FieldType::Sprite:
      if (auto* s = std::get_if<std::string>(&value)) return static_cast<SpriteRef*>(slot)->name = *s, true;
      return false;
    case FieldType::Sound:
      if (auto* s = std::get_if<std::string>(&value)) return static_cast<SoundRef*>(slot)->name = *s, true;
      return false;
    case FieldType::LayerMask:
      if (auto* i = std::get_if<int>(&value)) return static_cast<LayerMask*>(slot)->bits = static_cast<std::uint32_t>(*i), true;
      return false;
    // Vectors, colours and references to objects, components or templates cannot be set from a
    // plain value.
    default: return false;
  }
}

// The result points into `fields`, so it holds only while that vector is left unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const MethodInfo& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

// Sorted, so the answer does not depend on the order of registration.
std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& t : types_) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

// Does not look for duplicates; Add has already searched for the name.
const TypeInfo& ComponentRegistry::Insert(std::unique_ptr<TypeInfo> info) {
  types_.push_back(std::move(info));
  return *types_.back();
}

}  // namespace sf

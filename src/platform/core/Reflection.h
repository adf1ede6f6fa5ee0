#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace sf {

class Component;
class GameObject;
class Template;

/// A sprite named by its file stem under assets/sprites/ (empty: none).
struct SpriteRef {
  std::string name;
  bool operator==(const SpriteRef&) const = default;
};

/// A sound clip named by its recipe under assets/sounds/ (empty: none).
struct SoundRef {
  std::string name;
  bool operator==(const SoundRef&) const = default;
};

/// A set of layers (bit i = layer i), written in scene files as a list of layer names.
struct LayerMask {
  std::uint32_t bits = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

/// A template made by `World::Instantiate`. Owned by the world's template registry.
using TemplateRef = const Template*;

/// A loosely typed value, as scene files and scenarios write them.
using Value = std::variant<bool, int, float, std::string>;

std::string ValueToString(const Value& value);

/// The kinds of field a component can describe.
enum class FieldType { Bool, Int, Float, String, Vec2, Color, Object, Component, Template, Sprite, Sound, LayerMask };

std::string_view FieldTypeName(FieldType type);

/// One described field of a component class: its code name, its type and where it lives.
struct FieldInfo {
  std::string name;
  FieldType type = FieldType::Int;
  bool isList = false;            ///< A std::vector of the type (not for Component).
  std::string componentType;      ///< For FieldType::Component: the referenced class's type name.
  std::function<void*(Component&)> address;
  /// For FieldType::Component: stores a component (or null) into the slot; it must
  /// be of `componentType`.
  void (*assignComponent)(void* slot, Component* value) = nullptr;
  Component* (*readComponent)(void* slot) = nullptr;
  /// Optional check of a value that a scene or template file gives this field (plain
  /// bool, int, float and string fields): an empty answer accepts it, any other text
  /// is the problem the file is refused with.
  std::function<std::string(const Value&)> check;
  /// For string fields that name a file of the assets folder: its subfolder and
  /// extension ("anims", ".json"). A file naming one that is not there is refused; an
  /// empty name names none.
  std::string assetFolder;
  std::string assetExtension;

  /// The field's value as a scenario sees it (references read as the name they point to).
  Value Get(Component& component) const;
  /// Writes a plain value into a scalar field; false when the type does not fit.
  bool Set(Component& component, const Value& value) const;
};

/// Field checks for numbers a scene may not give (see FieldInfo::check), for int and
/// float fields: `AtLeast(0)` for prices, rewards and counts, which cannot be negative;
/// `Positive()` for intervals a spawner waits between steps (0 would spawn every frame).
namespace checks {

inline std::function<std::string(const Value&)> AtLeast(int least) {
  return [least](const Value& value) -> std::string {
    const int* i = std::get_if<int>(&value);
    const float* f = std::get_if<float>(&value);
    if ((i && *i >= least) || (f && *f >= static_cast<float>(least)) || (!i && !f)) return {};
    return ValueToString(value) + " is below " + std::to_string(least) +
           (least == 0 ? " (it cannot be negative)" : " (the least it can be)");
  };
}

inline std::function<std::string(const Value&)> Positive() {
  return [](const Value& value) -> std::string {
    const int* i = std::get_if<int>(&value);
    const float* f = std::get_if<float>(&value);
    if ((i && *i > 0) || (f && *f > 0.0f) || (!i && !f)) return {};
    return ValueToString(value) + " is not above 0 (it must be positive)";
  };
}

}  // namespace checks

/// An operation of a component that buttons, delayed calls by name and scenarios call.
struct MethodInfo {
  enum class Arg { None, Int, String };
  std::string name;
  Arg arg = Arg::None;
  std::function<void(Component&, const Value&)> call;
};

/// Everything the engine knows of one component class.
struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

namespace detail {

/// The hook mask from "overrides X" answers, in HookBit order (used by SF_COMPONENT).
constexpr std::uint32_t HookBits(bool update, bool fixedUpdate, bool lateUpdate, bool contactBegin,
                                 bool contactStay, bool triggerEnter, bool triggerExit) {
  return (update ? 1u : 0u) | (fixedUpdate ? 2u : 0u) | (lateUpdate ? 4u : 0u) | (contactBegin ? 8u : 0u) |
         (contactStay ? 16u : 0u) | (triggerEnter ? 32u : 0u) | (triggerExit ? 64u : 0u);
}

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

template <class T>
constexpr FieldType ScalarFieldType() {
  if constexpr (std::is_same_v<T, bool>) return FieldType::Bool;
  else if constexpr (std::is_same_v<T, int>) return FieldType::Int;
  else if constexpr (std::is_same_v<T, float>) return FieldType::Float;
  else if constexpr (std::is_same_v<T, std::string>) return FieldType::String;
  else if constexpr (std::is_same_v<T, Vec2>) return FieldType::Vec2;
  else if constexpr (std::is_same_v<T, Color>) return FieldType::Color;
  else if constexpr (std::is_same_v<T, GameObject*>) return FieldType::Object;
  else if constexpr (std::is_same_v<T, TemplateRef>) return FieldType::Template;
  else if constexpr (std::is_same_v<T, SpriteRef>) return FieldType::Sprite;
  else if constexpr (std::is_same_v<T, SoundRef>) return FieldType::Sound;
  else if constexpr (std::is_same_v<T, LayerMask>) return FieldType::LayerMask;
  else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>)
    return FieldType::Component;
  else static_assert(sizeof(T) == 0, "unsupported field type");
}

}  // namespace detail

/// Fills a TypeInfo from a component class's static `Describe(TypeBuilder<C>&)`.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Describes a field by its code name; the member's C++ type picks the field type.
  template <class T>
  TypeBuilder& Field(std::string name, T C::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
    if constexpr (detail::IsVector<T>::value) {
      using E = typename detail::IsVector<T>::Element;
      field.type = detail::ScalarFieldType<E>();
      field.isList = true;
      static_assert(detail::ScalarFieldType<E>() != FieldType::Component,
                    "lists of component references are not supported");
    } else {
      field.type = detail::ScalarFieldType<T>();
      if constexpr (detail::ScalarFieldType<T>() == FieldType::Component) {
        using Target = std::remove_pointer_t<T>;
        field.componentType = std::string(Target::kTypeName);
        field.assignComponent = [](void* slot, Component* value) {
          *static_cast<Target**>(slot) = static_cast<Target*>(value);
        };
        field.readComponent = [](void* slot) -> Component* { return *static_cast<Target**>(slot); };
      }
    }
    info_.fields.push_back(std::move(field));
    return *this;
  }

  /// Adds a check to the field described last (see FieldInfo::check).
  TypeBuilder& Check(std::function<std::string(const Value&)> check) {
    LastField().check = std::move(check);
    return *this;
  }
  /// Says that the string field described last names <assets>/<folder>/<name><extension>.
  TypeBuilder& NamesAsset(std::string folder, std::string extension) {
    LastField().assetFolder = std::move(folder);
    LastField().assetExtension = std::move(extension);
    return *this;
  }

  TypeBuilder& Method(std::string name, void (C::*fn)()) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::None,
                             [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (C::*fn)(int)) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::Int, [fn](Component& c, const Value& v) {
                               const int* i = std::get_if<int>(&v);
                               (static_cast<C&>(c).*fn)(i ? *i : 0);
                             }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (C::*fn)(const std::string&)) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::String, [fn](Component& c, const Value& v) {
                               const std::string* s = std::get_if<std::string>(&v);
                               (static_cast<C&>(c).*fn)(s ? *s : std::string());
                             }});
    return *this;
  }

 private:
  FieldInfo& LastField() {
    if (info_.fields.empty()) throw std::logic_error(info_.name + ": Check or NamesAsset before any Field");
    return info_.fields.back();
  }

  TypeInfo& info_;
};

/// The process-wide table of component classes, filled at start-up by explicit
/// registration calls (never by static initialisers, which static libraries drop).
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  /// Registers C (idempotent). C must use SF_COMPONENT and have a static
  /// `void Describe(TypeBuilder<C>&)`.
  template <class C>
  const TypeInfo& Add() {
    if (const TypeInfo* existing = Find(C::kTypeName)) return *existing;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(C::kTypeName);
    info->create = [] { return std::unique_ptr<Component>(new C()); };
    TypeBuilder<C> builder(*info);
    C::Describe(builder);
    return Insert(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace sf

/// Declares a component class's type name and its TypeInfo accessor. Put it first in
/// the class body; it leaves the access at public.
#define SF_COMPONENT(Type)                                                                          \
 public:                                                                                            \
  static constexpr std::string_view kTypeName = #Type;                                              \
  std::string_view TypeName() const override { return kTypeName; }                                 \
  const ::sf::TypeInfo* Info() const override {                                                    \
    /* Registration comes before any scene; a miss (an unregistered class) is asked again. */      \
    static const ::sf::TypeInfo* info = nullptr;                                                    \
    if (!info) info = ::sf::ComponentRegistry::Instance().Find(kTypeName);                          \
    return info;                                                                                    \
  }                                                                                                 \
  std::uint32_t Hooks() const override {                                                            \
    using Self = Type;                                                                              \
    using Base = ::sf::Component;                                                                   \
    using Plain = void (Base::*)();                                                                 \
    using OnContact = void (Base::*)(const ::sf::Contact&);                                         \
    return ::sf::detail::HookBits(!std::is_same_v<decltype(&Self::Update), Plain>,                \
                                  !std::is_same_v<decltype(&Self::FixedUpdate), Plain>,           \
                                  !std::is_same_v<decltype(&Self::LateUpdate), Plain>,            \
                                  !std::is_same_v<decltype(&Self::OnContactBegin), OnContact>,    \
                                  !std::is_same_v<decltype(&Self::OnContactStay), OnContact>,     \
                                  !std::is_same_v<decltype(&Self::OnTriggerEnter), OnContact>,    \
                                  !std::is_same_v<decltype(&Self::OnTriggerExit), OnContact>);    \
  }                                                                                                 \
                                                                                                    \
 private:                                                                                           \
  ::sf::detail::ClassAnswers& ClassAnswersOfType() const override {                                 \
    static ::sf::detail::ClassAnswers answers;                                                      \
    return answers;                                                                                 \
  }                                                                                                 \
  const std::type_info& DeclaredType() const override { return typeid(Type); }                      \
                                                                                                    \
 public:

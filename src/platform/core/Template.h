#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sf {

class GameObject;
class World;

/// Something World::Instantiate can make: a tree of objects with components.
class Template {
 public:
  virtual ~Template() = default;
  virtual const std::string& Name() const = 0;
  /// Builds the objects (root unparented, at `position`, unturned, roll 0) without
  /// waking them; World::Instantiate names the root and wakes it.
  virtual GameObject& Build(World& world, Vec3 position) const = 0;
};

/// Owns the templates known to a world, by name.
class TemplateRegistry {
 public:
  /// Adds or replaces a template.
  const Template& Add(std::unique_ptr<Template> t);
  const Template* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::vector<std::unique_ptr<Template>> retired_;
};

}  // namespace sf

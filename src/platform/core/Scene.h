#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class World;

/// How a named scene is made. `prepare` checks everything that can fail (reading and
/// validating files) without touching the world; `build` then makes the objects and
/// cannot fail. A scene whose prepare fails is never half built.
struct SceneSource {
  std::function<bool(std::string& error)> prepare;  ///< May be empty (nothing can fail).
  std::function<void(World&)> build;
};

/// Scenes by name, in build order (the first is the one a fresh start loads).
class SceneRegistry {
 public:
  /// Adds a scene, or replaces the source of one with that name (keeping its place).
  void Add(std::string name, SceneSource source);
  const SceneSource* Find(std::string_view name) const;
  const std::vector<std::string>& Names() const { return order_; }
  /// The first scene added, or empty.
  std::string First() const { return order_.empty() ? std::string() : order_.front(); }

 private:
  std::vector<std::string> order_;
  std::vector<SceneSource> sources_;
};

}  // namespace sf

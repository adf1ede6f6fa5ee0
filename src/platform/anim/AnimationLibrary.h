#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/anim/AnimationSet.h"
#include "platform/core/World.h"

namespace sf::anim {

/// The world's animation sets, read on first use from <animsDir>/<name>.json and kept.
/// Add one per World (Install); Animator components find it with GetSystem. Sets are
/// shared: an animator keeps its set alive even if the library replaces it.
class AnimationLibrary : public System {
 public:
  explicit AnimationLibrary(std::filesystem::path animsDir);

  /// The set of that name, or null when there is no such file or it is broken (the
  /// file and the problem are logged once per name).
  std::shared_ptr<const AnimationSet> Find(std::string_view name);
  /// Adds or replaces a set made in code (tests, generated content).
  void Add(AnimationSet set);

 private:
  std::filesystem::path animsDir_;
  std::unordered_map<std::string, std::shared_ptr<const AnimationSet>> sets_;
  std::unordered_set<std::string> failed_;
};

/// Adds an AnimationLibrary for <assetsDir>/anims to the world.
AnimationLibrary& Install(World& world, const std::filesystem::path& assetsDir);

/// Registers the animation components (Animator) with the component registry.
void RegisterComponents();

}  // namespace sf::anim

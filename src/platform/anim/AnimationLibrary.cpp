#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/Animator.h"
#include "platform/core/FileNames.h"
#include "platform/core/Log.h"

namespace sf::anim {

AnimationLibrary::AnimationLibrary(std::filesystem::path animsDir) : animsDir_(std::move(animsDir)) {}

std::shared_ptr<const AnimationSet> AnimationLibrary::Find(std::string_view name) {
  const std::string key(name);
  if (auto it = sets_.find(key); it != sets_.end()) return it->second;
  if (failed_.count(key)) return nullptr;
  failed_.insert(key);
  if (!files::IsPlainName(name)) {
    log::Error("anim: \"" + key + "\" is not an animation set name (letters, digits, '_' and '-' only)");
    return nullptr;
  }
  const std::filesystem::path path = animsDir_ / (key + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("anim: no animation set " + path.string());
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  AnimationSet set;
  std::string error;
  if (!ParseAnimationSet(text.str(), path.string(), set, error)) {
    log::Error("anim: " + error);
    return nullptr;
  }
  set.name = key;
  failed_.erase(key);
  auto shared = std::make_shared<const AnimationSet>(std::move(set));
  sets_[key] = shared;
  return shared;
}

void AnimationLibrary::Add(AnimationSet set) {
  failed_.erase(set.name);
  std::string key = set.name;
  sets_[key] = std::make_shared<const AnimationSet>(std::move(set));
}

AnimationLibrary& Install(World& world, const std::filesystem::path& assetsDir) {
  return world.AddSystem(std::make_unique<AnimationLibrary>(assetsDir / "anims"));
}

void RegisterComponents() { ComponentRegistry::Instance().Add<Animator>(); }

}  // namespace sf::anim

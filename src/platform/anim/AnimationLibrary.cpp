/*
 * Loads animation sets by name, checks them and caches them for a world's animators. Find looks in
 * the cache, then among the names that failed, and only then reads and parses the file and checks
 * its sprites. A set enters the cache through Find once it passes each check, or through Add,
 * which checks nothing.
 */
#include "platform/anim/AnimationLibrary.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/content/JsonText.h"
#include "platform/core/FileNames.h"
#include "platform/core/Log.h"

namespace sf::anim {

AnimationLibrary::AnimationLibrary(std::filesystem::path animsDir) : animsDir_(std::move(animsDir)) {}

std::shared_ptr<const AnimationSet> AnimationLibrary::Find(std::string_view name) {
  const std::string key(name);
  if (auto it = sets_.find(key); it != sets_.end()) return it->second;
  if (failed_.count(key)) return nullptr;
  // Marked as failed before the attempt, so each early return below leaves the mark in place; only
  // a full success erases it. This keeps an animator that asks again from reading and logging the
  // same broken file twice.
  failed_.insert(key);
  // Checked before the name becomes part of a path, so separators or dots cannot lead out of the
  // directory.
  if (!files::IsPlainName(name)) {
    log::Error("anim: \"" + key + "\" is not an animation set name (letters, digits, '_' and '-' only)");
    return nullptr;
  }
  const std::filesystem::path path = animsDir_ / (key + ".json");
  // Regular files only and a size cap (content::ReadTextFile).
  std::string text;
  std::string error;
  if (!content::ReadTextFile(path, text, error)) {
    // The error starts with the path; say it once.
    const std::string why = error.rfind(path.string() + ": ", 0) == 0 ? error.substr(path.string().size() + 2) : error;
    log::Error("anim: no animation set " + path.string() + " (" + why + ")");
    return nullptr;
  }
  AnimationSet set;
  if (!ParseAnimationSet(text, path.string(), set, error)) {
    log::Error("anim: " + error);
    return nullptr;
  }
  // Every frame must name a sprite that is there, or the state would draw nothing
  // without a word (headless runs draw nothing at all).
  const std::filesystem::path spriteDir = animsDir_.parent_path() / "sprites";
  for (const AnimState& state : set.states) {
    for (std::size_t i = 0; i < state.frames.size(); ++i) {
      const std::string& sprite = state.frames[i].name;
      std::error_code ec;
      // With the error_code overload a file system error counts as a missing sprite instead of
      // throwing.
      if (!files::IsPlainName(sprite) || !std::filesystem::is_regular_file(spriteDir / (sprite + ".svg"), ec)) {
        log::Error("anim: " + path.string() + ": states." + state.name + ".frames[" + std::to_string(i) +
                   "]: missing sprite \"" + sprite + "\" (no " + (spriteDir / (sprite + ".svg")).string() + ")");
        return nullptr;
      }
    }
  }
  set.name = key;
  failed_.erase(key);
  auto shared = std::make_shared<const AnimationSet>(std::move(set));
  sets_[key] = shared;
  return shared;
}

void AnimationLibrary::Add(AnimationSet set) {
  failed_.erase(set.name);
  // Copied first, because moving `set` into the shared object may empty set.name before it is used
  // as the key.
  std::string key = set.name;
  sets_[key] = std::make_shared<const AnimationSet>(std::move(set));
}

AnimationLibrary& Install(World& world, const std::filesystem::path& assetsDir) {
  // A second call returns the library already installed and ignores its `assetsDir`.
  if (AnimationLibrary* existing = world.GetSystem<AnimationLibrary>()) return *existing;
  return world.AddSystem(std::make_unique<AnimationLibrary>(assetsDir / "anims"));
}

void RegisterComponents() { ComponentRegistry::Instance().Add<Animator>(); }

}  // namespace sf::anim

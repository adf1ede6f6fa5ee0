/*
 * Keeps scene names and their sources in two parallel vectors, where equal indexes belong
 * together.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace sf {

void SceneRegistry::Add(std::string name, SceneSource source) {
  const auto it = std::find(order_.begin(), order_.end(), name);
  if (it != order_.end()) {
    sources_[static_cast<std::size_t>(it - order_.begin())] = std::move(source);
    return;
  }
  order_.push_back(std::move(name));
  sources_.push_back(std::move(source));
}

// The pointer is good until the next Add, which may move or overwrite sources.
const SceneSource* SceneRegistry::Find(std::string_view name) const {
  const auto it = std::find(order_.begin(), order_.end(), name);
  return it == order_.end() ? nullptr : &sources_[static_cast<std::size_t>(it - order_.begin())];
}

}  // namespace sf

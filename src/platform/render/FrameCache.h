#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace sf::render {

/// Values made on demand and kept while they are used: an entry not asked for during
/// `keepFrames` frames is released at EndFrame. Keys must be ordered (operator<).
/// The textures of text and sprites live here, so a label that changes its text gets
/// a new texture and the old one goes a little later.
template <class Key, class Value>
class FrameCache {
 public:
  using Release = std::function<void(Value&)>;

  FrameCache(int keepFrames, Release release) : keepFrames_(keepFrames), release_(std::move(release)) {}
  ~FrameCache() { Clear(); }
  FrameCache(const FrameCache&) = delete;
  FrameCache& operator=(const FrameCache&) = delete;

  /// The value for `key`, made with `make(key)` when missing. Null when make fails
  /// (returns false); a failed key is asked again next time.
  template <class Make>
  Value* Get(const Key& key, Make&& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      Value value{};
      if (!make(key, value)) return nullptr;
      ++made_;
      it = entries_.emplace(key, Entry{std::move(value), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.value;
  }

  /// Ends a frame: releases entries unused for more than keepFrames frames.
  void EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(keepFrames_)) {
        release_(it->second.value);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// Releases everything (device lost, shutdown).
  void Clear() {
    for (auto& [key, entry] : entries_) release_(entry.value);
    entries_.clear();
  }

  std::size_t Size() const { return entries_.size(); }
  /// Values made so far (each miss that succeeded).
  std::uint64_t Made() const { return made_; }

 private:
  struct Entry {
    Value value;
    std::uint64_t lastUsed = 0;
  };
  int keepFrames_;
  Release release_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t made_ = 0;
};

}  // namespace sf::render

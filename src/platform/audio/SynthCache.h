#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/audio/Synth.h"

namespace sf::audio {

/// Synthesised clips shared by every AudioSystem of the process, keyed by the recipe's
/// text: a restart, a second world or a second run of a scene synthesises nothing
/// again. Safe to use from the background synthesiser and the main thread at once.
class SynthCache {
 public:
  static SynthCache& Instance();

  /// The samples of `recipe` (parsed from `text`), synthesised by the first caller for
  /// that text; a caller that comes while another thread synthesises it waits for it.
  std::shared_ptr<const Pcm> Get(const std::string& text, const Recipe& recipe);
  /// Whether the samples for `text` are ready now (never waits).
  bool Ready(const std::string& text);
  /// Recipes synthesised in this process so far (tests and benchmarks).
  std::size_t Syntheses() const { return syntheses_.load(); }

 private:
  struct Entry {
    std::once_flag once;
    std::shared_ptr<const Pcm> pcm;
    std::atomic<bool> ready{false};
  };
  std::shared_ptr<Entry> EntryFor(const std::string& text);

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
  std::atomic<std::size_t> syntheses_{0};
};

}  // namespace sf::audio

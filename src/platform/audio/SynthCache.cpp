/*
 * Keeps one synthesised clip per recipe text, shared by all callers; the map is locked only while
 * an entry is looked up or created.
 */
#include "platform/audio/SynthCache.h"

namespace sf::audio {

SynthCache& SynthCache::Instance() {
  static SynthCache cache;
  return cache;
}

std::shared_ptr<SynthCache::Entry> SynthCache::EntryFor(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& entry = entries_[text];
  if (!entry) entry = std::make_shared<Entry>();
  return entry;
}

// Only the text is the key, so it must match the recipe. Simultaneous callers with the same text
// wait for the first.
std::shared_ptr<const Pcm> SynthCache::Get(const std::string& text, const Recipe& recipe) {
  const std::shared_ptr<Entry> entry = EntryFor(text);
  // Outside the lock: one recipe's synthesis never holds up another's.
  std::call_once(entry->once, [&] {
    entry->pcm = std::make_shared<const Pcm>(Synthesise(recipe));
    ++syntheses_;
    entry->ready = true;
  });
  return entry->pcm;
}

bool SynthCache::Ready(const std::string& text) { return EntryFor(text)->ready.load(); }

}  // namespace sf::audio

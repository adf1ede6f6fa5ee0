#pragma once

// Private to src/platform/physics: finds a touching contact's place in the list of
// touching contacts. Box2D contacts carry no user data, and a node-based map would
// allocate on every contact begun, so this is a small open-addressing table that only
// allocates when it grows.
#include <cstdint>
#include <vector>

class b2Contact;

namespace sf::physics::detail {

class ContactIndex {
 public:
  ContactIndex() { slots_.resize(kInitialCapacity); }

  /// Records `value` for `key` (the key must not be present).
  void Insert(const b2Contact* key, std::uint32_t value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(key);
    while (slots_[i].key) i = (i + 1) & Mask();
    slots_[i] = {key, value};
    ++count_;
  }

  /// The value for `key`, or null.
  std::uint32_t* Find(const b2Contact* key) {
    for (std::size_t i = Home(key);; i = (i + 1) & Mask()) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (!slots_[i].key) return nullptr;
    }
  }

  /// Removes `key`; false when it was not present.
  bool Erase(const b2Contact* key, std::uint32_t& value) {
    std::size_t i = Home(key);
    while (slots_[i].key != key) {
      if (!slots_[i].key) return false;
      i = (i + 1) & Mask();
    }
    value = slots_[i].value;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    for (std::size_t j = (i + 1) & Mask(); slots_[j].key; j = (j + 1) & Mask()) {
      const std::size_t home = Home(slots_[j].key);
      const bool movable = (j > i) ? (home <= i || home > j) : (home <= i && home > j);
      if (movable) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {};
    --count_;
    return true;
  }

  std::size_t Size() const { return count_; }

 private:
  struct Slot {
    const b2Contact* key = nullptr;
    std::uint32_t value = 0;
  };
  static constexpr std::size_t kInitialCapacity = 256;

  std::size_t Mask() const { return slots_.size() - 1; }
  std::size_t Home(const b2Contact* key) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & Mask();
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    count_ = 0;
    for (const Slot& s : old)
      if (s.key) Insert(s.key, s.value);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace sf::physics::detail

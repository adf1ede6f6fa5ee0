#pragma once

#include <cstdint>
#include <vector>

namespace sf::detail {

/// The next unused class number (main thread only).
std::uint32_t NextClassId();

/// A small number of its own for each C++ class asked about (0, 1, 2... in order of
/// first use), so that lookups by type index tables instead of comparing type names.
template <class T>
std::uint32_t ClassId() {
  static const std::uint32_t id = NextClassId();
  return id;
}

/// What one concrete component class is, asked once per target class: "is it a T?",
/// by the target's ClassId. Filled on demand from dynamic_cast's answer.
class ClassAnswers {
 public:
  enum Answer : std::int8_t { kUnknown = -1, kNo = 0, kYes = 1 };
  Answer Get(std::uint32_t id) const { return id < answers_.size() ? answers_[id] : kUnknown; }
  void Set(std::uint32_t id, bool yes) {
    if (id >= answers_.size()) answers_.resize(id + 1, kUnknown);
    answers_[id] = yes ? kYes : kNo;
  }

 private:
  std::vector<Answer> answers_;
};

}  // namespace sf::detail

/*
 * Reads and writes bools and ints through pointers kept under their names, so a change made
 * directly to a variable shows in the next Get. Registering a name stores the pointer together
 * with a copy of the current value, and ResetAll later writes that copy back. The variables must
 * therefore outlive every later use of the registry.
 */
#include "platform/core/Flags.h"

namespace sf {

FlagRegistry& FlagRegistry::Instance() {
  static FlagRegistry registry;
  return registry;
}

// Registering the same flag again keeps the value it had the first time, which is
// its value at process start.
void FlagRegistry::Register(std::string name, bool* flag) {
  const auto it = flags_.find(name);
  if (it != flags_.end() && it->second.target == std::variant<bool*, int*>(flag)) return;
  // A known name with a different pointer lands here too: the new target replaces the old one and
  // its current value becomes the initial one.
  flags_[std::move(name)] = {flag, Value{*flag}};
}

void FlagRegistry::Register(std::string name, int* flag) {
  const auto it = flags_.find(name);
  if (it != flags_.end() && it->second.target == std::variant<bool*, int*>(flag)) return;
  flags_[std::move(name)] = {flag, Value{*flag}};
}

bool FlagRegistry::Has(std::string_view name) const { return flags_.find(name) != flags_.end(); }

std::optional<Value> FlagRegistry::Get(std::string_view name) const {
  const auto it = flags_.find(name);
  if (it == flags_.end()) return std::nullopt;
  if (bool* const* b = std::get_if<bool*>(&it->second.target)) return Value{**b};
  return Value{*std::get<int*>(it->second.target)};
}

bool FlagRegistry::Set(std::string_view name, const Value& value) {
  const auto it = flags_.find(name);
  if (it == flags_.end()) return false;
  if (bool* const* b = std::get_if<bool*>(&it->second.target)) {
    // Kinds must match exactly: an int 1 offered to a bool flag is refused and the flag keeps its
    // value.
    const bool* v = std::get_if<bool>(&value);
    if (!v) return false;
    **b = *v;
    return true;
  }
  const int* v = std::get_if<int>(&value);
  if (!v) return false;
  *std::get<int*>(it->second.target) = *v;
  return true;
}

void FlagRegistry::ResetAll() {
  for (auto& [name, entry] : flags_) {
    if (bool* const* b = std::get_if<bool*>(&entry.target)) **b = std::get<bool>(entry.initial);
    else *std::get<int*>(entry.target) = std::get<int>(entry.initial);
  }
}

std::vector<std::string> FlagRegistry::Names() const {
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, entry] : flags_) names.push_back(name);
  return names;
}

}  // namespace sf

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Reflection.h"

namespace sf {

/// The game's cross-scene flags by name ("Owner.Name"): process-wide bools and ints
/// that game classes own as static members. The registry only points at them, so
/// scenarios can read and set them and a simulated restart can put back the values
/// they had when they were registered (their values at process start).
class FlagRegistry {
 public:
  static FlagRegistry& Instance();

  void Register(std::string name, bool* flag);
  void Register(std::string name, int* flag);

  bool Has(std::string_view name) const;
  /// The flag's value, or nothing for an unknown name.
  std::optional<Value> Get(std::string_view name) const;
  /// Sets a flag; false for an unknown name or a value of the wrong kind.
  bool Set(std::string_view name, const Value& value);
  /// Puts every flag back to its value at registration.
  void ResetAll();
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::variant<bool*, int*> target;
    Value initial;
  };
  std::map<std::string, Entry, std::less<>> flags_;
};

}  // namespace sf

#pragma once

#include <algorithm>
#include <string_view>

namespace sf::files {

/// Whether `name` can only mean one file directly inside its folder once the folder and
/// an extension are put around it: 1..64 characters of A-Z, a-z, 0-9, '_' and '-' (no
/// dots, slashes or spaces), so that a sprite, clip or animation-set name from a scene
/// file never reaches outside its asset folder.
inline bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace sf::files

#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

/// Where `file` really is when it is a link that leads out of the folder holding it, or
/// "" when it stays there (or does not exist). Asset readers refuse such a file: a link
/// in the sprites folder must not make the game read a file elsewhere.
inline std::string OutsideItsFolder(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(
      file.has_parent_path() ? file.parent_path() : std::filesystem::path("."), ec);
  if (ec) return {};
  const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
  if (ec || real.parent_path() == folder) return {};
  return real.string();
}

}  // namespace sf::files

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sf::services {

/// Replaces `path` with `contents` so that a crash leaves either the old file or the new
/// one, never a mix: a temporary file in the same directory, fsync, rename over the
/// old one, fsync of the directory. Creates the directory when missing. On failure
/// returns false with `error` naming the file, and the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);

/// Moves a file that could not be read out of the way, to "<name>.broken" (or
/// "<name>.broken-2", "-3", ... when taken). Returns where it went, or empty when it
/// could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace sf::services

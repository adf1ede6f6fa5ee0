#pragma once

#include <filesystem>
#include <string_view>

namespace sf::content {

/// Finds the game's assets folder. Looks, in this order, and takes the first that
/// exists: $SNACKFALL_ASSETS; `assets` next to the running binary; ../share/snackfall/assets
/// relative to the binary; the source tree's assets (build trees); the installed
/// data folder. `argv0` is used only when /proc/self/exe cannot be read. Empty when
/// none exists.
std::filesystem::path FindAssets(std::string_view argv0);

}  // namespace sf::content

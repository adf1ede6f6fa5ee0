#include "platform/content/AssetPaths.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace sf::content {
namespace {

std::filesystem::path BinaryDir(std::string_view argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) {
    if (argv0.empty()) return {};
    exe = std::filesystem::absolute(std::filesystem::path(std::string(argv0)), ec);
    if (ec) return {};
  }
  return exe.parent_path();
}

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path FindAssets(std::string_view argv0) {
  std::vector<std::filesystem::path> candidates;
  if (const char* overridden = std::getenv("SNACKFALL_ASSETS"); overridden && *overridden)
    candidates.emplace_back(overridden);
  // Next to the binary first, so that a copied or installed game uses its own assets
  // even while a source tree is still on the disk.
  if (const std::filesystem::path dir = BinaryDir(argv0); !dir.empty()) {
    candidates.push_back(dir / "assets");
    candidates.push_back(dir / ".." / "share" / "snackfall" / "assets");
  }
#ifdef SNACKFALL_SOURCE_ASSETS
  candidates.emplace_back(SNACKFALL_SOURCE_ASSETS);
#endif
#ifdef SNACKFALL_INSTALL_ASSETS
  candidates.emplace_back(SNACKFALL_INSTALL_ASSETS);
#endif
  for (const auto& candidate : candidates)
    if (IsDirectory(candidate)) return candidate.lexically_normal();
  return {};
}

}  // namespace sf::content

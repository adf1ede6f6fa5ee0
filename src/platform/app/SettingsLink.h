#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/settings/Settings.h"
#include "platform/settings/SettingsStore.h"

namespace sf {
class World;
}

namespace sf::app {

/// Puts the settings into the systems of `world` that follow them, those it has: the
/// music and effects volumes into its AudioSystem, the key and gamepad bindings into
/// its InputSystem (an unknown name is left out with a warning naming `source`).
void ApplySettings(World& world, const settings::Settings& values, const std::string& source);

/// The settings of one run of the program: loaded from `file` (none: kept in memory by
/// choice, nothing read or written; an empty path: there is no config folder, which
/// Load reports, and they are kept in memory too; a file whose bindings cannot be
/// played is refused as a broken one, input::BindingsProblem), provided to game code through settings::Get() for the
/// run's length, and followed by the world of the moment: every change made through
/// the store goes into that world's audio and input systems at once. Main thread only.
class RunSettings {
 public:
  explicit RunSettings(std::optional<std::filesystem::path> file);
  ~RunSettings();
  RunSettings(const RunSettings&) = delete;
  RunSettings& operator=(const RunSettings&) = delete;

  /// From now on every change goes into `world()`, asked at each change (a restart
  /// replaces the world). A new world takes the settings when it is set up
  /// (ApplySettings), not through this.
  void Follow(std::function<World&()> world);

  settings::Store& Store() { return store_; }

 private:
  settings::Store store_;
  std::function<World&()> world_;
  int listener_ = 0;
};

}  // namespace sf::app

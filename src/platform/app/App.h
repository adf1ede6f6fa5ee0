#pragma once

#include <functional>
#include <string>

#include "platform/app/CommandLine.h"

namespace sf::app {

class Engine;

/// Window mode (MakeWindowMode in WindowRunner.h).
struct WindowMode {
  /// The window's own command-line flags.
  WindowFlags flags;
  /// Checked before anything starts: empty when a window can be opened, else the one
  /// line to tell the player (and the run ends with exit code 2).
  std::function<std::string()> unavailable;
  /// Runs `engine` (started, first scene loaded) in a window until the game ends and
  /// returns the exit code. `assetsDir` and `dataDir` are the run's folders. The app
  /// saves the store after it returns (Engine::Shutdown, idempotent).
  std::function<int(Engine& engine, const Options& options, const std::string& assetsDir, const std::string& dataDir)>
      run;
};

/// What main hands to the app: the game's hooks, so that the game plugs into every
/// mode without the app knowing its modules.
struct AppSetup {
  /// Registers the game's component classes, flags and autopilots (game::RegisterAll).
  /// Runs in every mode, before any content is read.
  std::function<void()> registerGame;
  /// Reads the game's own settings once the services' settings are known (assets dir).
  std::function<void(const std::string& assetsDir)> configureGame;
  /// Adds the game's own scenario commands (scenario mode only), after the engine's,
  /// through sf::scenario::AddCommand; a game command may replace an engine one.
  std::function<void()> addScenarioCommands;
};

/// The whole program: parses the command line, finds the assets and the data folder,
/// opens the log (<data>/snackfall.log), registers the engine's and the game's
/// components, builds the engine (world, physics with the layer table, scenes and
/// templates, progress store <data>/progress.json) and runs the chosen mode. Returns
/// the process exit code: 0 success, 1 a failed scenario, 2 a bad command line, a
/// missing folder or a broken script or scene.
int Run(int argc, char** argv, const AppSetup& setup);

/// The engine's own component classes (physics, UI, input, drawing, sound, animation,
/// services' screens, demo components); idempotent.
void RegisterEngineComponents();
/// Every engine module's scenario commands (the runner's own, UI, input, services,
/// animation, sound, autopilot); idempotent.
void AddModuleScenarioCommands();

}  // namespace sf::app

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/EngineWorld.h"
#include "platform/store/ProgressStore.h"

namespace sf::app {

/// The length of one frame in headless and scripted runs, in seconds.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

/// How the engine is put together; the app fills it from the modules it links.
struct EngineConfig {
  /// The progress file ("<data dir>/progress.json"); empty keeps progress in memory (tests).
  std::string storePath;
  /// Prepares each new World: adds systems (physics...), applies the layer table,
  /// registers scenes and templates. Called once per world (at Start and at every
  /// restart). Returns false with `error` for broken content.
  std::function<bool(World& world, std::string& error)> setUpWorld;
};

/// Owns the running game: the World and the progress store registered with the store
/// locator (sf::store::Get). Component classes and flags are process-wide and are
/// registered before the engine starts. Main thread only.
class Engine {
 public:
  /// How a restart ends the current run.
  enum class Ending {
    Crash,    ///< No hooks, nothing saved: unsaved store writes are lost.
    Orderly,  ///< Every object's disable hook runs (World::Clear), then the store is saved.
  };

  explicit Engine(EngineConfig config);
  /// Unregisters the store; does not save (Shutdown does).
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Reads the store from disk, registers it and builds the world (no scene yet).
  /// False with `error` when the world cannot be set up.
  bool Start(std::string& error);
  /// Loads `scene` now, or the first scene of the build order when empty. False with
  /// `error` for an unknown or broken scene; the world is then left as it was.
  bool LoadScene(std::string_view scene, std::string& error);

  /// Ends the run as `ending` says, then starts afresh as a new process would: flags
  /// back to their start values, the store read again from disk, a new world, the
  /// first scene of the build order loaded.
  bool Restart(Ending ending, std::string& error);
  /// Called at every restart once the new world is set up, before its first scene
  /// loads: what holds the old world (the app's services) is handed the new one here,
  /// before any object of that scene wakes. Empty: nothing.
  void SetRestartHook(std::function<void()> hook) { restartHook_ = std::move(hook); }
  /// Orderly end of the process: disable hooks, then the store saved. Idempotent.
  /// Returns false when the save failed (logged by the store).
  bool Shutdown();

  /// Runs one frame of kFrameSeconds.
  void Frame() { world_->Frame(kFrameSeconds); }

  EngineWorld& GetWorld() { return *world_; }
  ProgressStore& Store() { return *store_; }
  const std::string& StorePath() const { return config_.storePath; }

 private:
  void OpenStore();
  bool BuildWorld(std::string& error);

  EngineConfig config_;
  std::unique_ptr<ProgressStore> store_;
  std::unique_ptr<EngineWorld> world_;
  std::function<void()> restartHook_;
  bool shutDown_ = false;
};

}  // namespace sf::app

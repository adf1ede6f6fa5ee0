/*
 * Runs one game from start to end and can begin it again inside the same process. Start opens the
 * progress store before it builds the world, and LoadScene needs that world. Restart repeats the
 * sequence after dropping the old world and resetting the flags. Teardown goes the other way
 * round, world before store.
 */
#include "platform/app/Engine.h"

#include "platform/core/Flags.h"
#include "platform/core/Log.h"

namespace sf::app {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {}

Engine::~Engine() {
  // The world goes first: its components may still reach the store while they die.
  world_.reset();
  // The locator is cleared only while it still points at this engine's store, so a store
  // registered by someone else stays.
  if (store_ && &store::Get() == store_.get()) store::Set(nullptr);
}

void Engine::OpenStore() {
  // The assignment below destroys the old store, so the locator must let go of it first.
  if (store_ && &store::Get() == store_.get()) store::Set(nullptr);
  store_ = config_.storePath.empty() ? std::make_unique<ProgressStore>()
                                     : std::make_unique<ProgressStore>(config_.storePath);
  store_->Load();
  store::Set(store_.get());
}

bool Engine::BuildWorld(std::string& error) {
  world_ = std::make_unique<EngineWorld>();
  if (config_.setUpWorld && !config_.setUpWorld(*world_, error)) return false;
  return true;
}

bool Engine::Start(std::string& error) {
  OpenStore();
  shutDown_ = false;
  return BuildWorld(error);
}

bool Engine::LoadScene(std::string_view scene, std::string& error) {
  const std::string name = scene.empty() ? world_->Scenes().First() : std::string(scene);
  if (name.empty()) {
    error = "no scenes are registered";
    return false;
  }
  if (!world_->Scenes().Find(name)) {
    error = "unknown scene '" + name + "'";
    return false;
  }
  // The history length is noted before loading, so that a line logged earlier is not passed off as
  // the reason for this failure.
  const std::size_t logged = log::History().size();
  if (world_->LoadSceneNow(name)) return true;
  // The world logged why; hand that line on to the caller.
  const auto& history = log::History();
  error = history.size() > logged ? history.back() : "scene '" + name + "' cannot be loaded";
  return false;
}

bool Engine::Restart(Ending ending, std::string& error) {
  if (ending == Ending::Orderly) {
    // Clearing comes before saving so that what the disable hooks write to the store is saved too.
    world_->Clear();
    if (store_->Save()) log::Info("restarting after an orderly end: progress saved");
    else log::Error("restarting after an orderly end: the progress could not be saved (see above); the saved file is read as it is");
  } else {
    log::Info("restarting after a simulated crash: unsaved progress lost");
  }
  // The old world must be gone before OpenStore replaces the store its components may still reach.
  world_.reset();
  FlagRegistry::Instance().ResetAll();
  OpenStore();
  shutDown_ = false;
  if (!BuildWorld(error)) return false;
  if (restartHook_) restartHook_();
  return LoadScene({}, error);
}

bool Engine::Shutdown() {
  if (shutDown_ || !world_) return true;
  shutDown_ = true;
  world_->Clear();
  return store_->Save();
}

}  // namespace sf::app

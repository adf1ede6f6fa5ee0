#pragma once

#include <functional>
#include <utility>

#include "platform/app/WindowRunner.h"
#include "platform/input/InputSystem.h"

namespace sf::input {

/// The window runner's event handler for input: every event goes to the InputSystem of
/// the world running at that moment (see ForwardEvent). Register it with
/// WindowRunner::AddEventHandler; it must outlive the run. Header-only, so that input
/// does not link the app.
class InputEventForwarder : public app::SdlEventHandler {
 public:
  explicit InputEventForwarder(std::function<World&()> world) : world_(std::move(world)) {}
  void OnSdlEvent(const SDL_Event& event) override { ForwardEvent(world_(), event); }

 private:
  std::function<World&()> world_;
};

}  // namespace sf::input

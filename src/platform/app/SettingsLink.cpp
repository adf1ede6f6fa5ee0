#include "platform/app/SettingsLink.h"

#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/ActionBindings.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

namespace sf::app {

void ApplySettings(World& world, const settings::Settings& values, const std::string& source) {
  if (auto* audio = world.GetSystem<audio::AudioSystem>()) {
    audio->SetMusicVolume(values.musicVolume);
    audio->SetEffectsVolume(values.effectsVolume);
  }
  if (auto* input = world.GetSystem<input::InputSystem>()) {
    std::vector<std::string> unknown;
    input->SetBindings(input::BindingsFromNames(values.keys, values.gamepad, unknown));
    for (const std::string& u : unknown) log::Warning(source + ": unknown " + u + "; left out");
  }
}

RunSettings::RunSettings(std::optional<std::filesystem::path> file)
    : store_(file ? std::move(*file) : std::filesystem::path()) {
  // Bindings that cannot be played (a key on two actions, one the menus keep, a name
  // that is no key) make the file count as broken: it is kept aside, the defaults used.
  store_.SetCheck(input::BindingsProblem);
  if (file) store_.Load();
  settings::Provide(&store_);
}

RunSettings::~RunSettings() {
  if (listener_) store_.StopListening(listener_);
  settings::Provide(nullptr);
}

void RunSettings::Follow(std::function<World&()> world) {
  world_ = std::move(world);
  if (listener_) return;
  listener_ = store_.OnChanged([this](const settings::Settings& values) {
    if (world_) ApplySettings(world_(), values, store_.Path().empty() ? "settings" : store_.Path().string());
  });
}

}  // namespace sf::app

// Scene files as the game checks them before a load, with every component class of the
// game registered and the shipped templates, layers, sprites and sounds in place: any
// text is a scene or one refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/Registration.h"
#include "platform/app/App.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"

namespace {

struct Setup {
  Setup() {
    sf::log::SetQuiet(true);
    sf::app::RegisterEngineComponents();
    game::RegisterAll();
    const std::filesystem::path assets = SNACKFALL_SOURCE_ASSETS;
    std::string error;
    options.layers = *sf::content::LayerTable::Load(assets / "config" / "layers.json", error);
    options.spriteDir = assets / "sprites";
    options.soundDir = assets / "sounds";
    sf::content::RegisterAssets(world, assets, options.layers, error);
  }
  sf::EngineWorld world;
  sf::content::LoadOptions options;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  sf::content::CheckSceneText(setup.world, text, "fuzz.json", setup.options, error);
  sf::log::ClearHistory();
  return 0;
}

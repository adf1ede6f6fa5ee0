/*
 * Registers the component types, gathers the layer table and asset directories into load options,
 * then registers the showcase scene and loads it at once.
 */
#include "render/ShowcaseFixture.h"

#include <filesystem>

#include "platform/app/showcase/Showcase.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/input/Registration.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Registration.h"

namespace sf::test {

bool LoadShowcase(EngineWorld& world, std::string& error) {
  render::RegisterComponents();
  ui::RegisterComponents();
  input::RegisterComponents();
  app::showcase::RegisterComponents();
  const std::filesystem::path assets = SNACKFALL_ASSETS_DIR;
  auto options = std::make_shared<content::LoadOptions>();
  // Load receives error itself, so the early return adds no text of its own.
  const auto layers = content::LayerTable::Load(assets / "config" / "layers.json", error);
  if (!layers) return false;
  options->layers = *layers;
  options->spriteDir = assets / "sprites";
  options->soundDir = assets / "sounds";
  content::RegisterSceneFile(world, "Showcase", assets / "scenes" / "Showcase.json", options);
  // Emptied first, so that the lines copied into error on failure come from this load alone.
  log::ClearHistory();
  if (world.LoadSceneNow("Showcase")) return true;
  for (const std::string& line : log::History()) error += line + "\n";
  return false;
}

}  // namespace sf::test

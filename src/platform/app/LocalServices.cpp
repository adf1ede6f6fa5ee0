#include "platform/app/LocalServices.h"

#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/SdlUrlOpener.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalGamesService.h"
#include "platform/services/Services.h"

namespace sf::app {

namespace {

void ProvideFor(Engine& engine, const ServicesConfig& config, const std::filesystem::path& dataDir, bool window) {
  services::Provide(
      std::make_unique<LocalGamesService>(engine.GetWorld(), config, dataDir / LocalGamesService::kFileName));
  services::Provide(std::make_unique<LocalAdsService>(engine.GetWorld(), config));
  if (window) services::Provide(std::make_unique<SdlUrlOpener>());
}

}  // namespace

void ProvideLocalServices(Engine& engine, const ServicesConfig& config, const std::filesystem::path& dataDir,
                          bool window) {
  ProvideFor(engine, config, dataDir, window);
  // The old world is gone after a restart; services still drawing in it would touch
  // freed objects at the next advert or achievement.
  engine.SetRestartHook([&engine, config, dataDir, window] { ProvideFor(engine, config, dataDir, window); });
}

void WithdrawLocalServices(Engine& engine) {
  engine.SetRestartHook({});
  services::Reset();
}

}  // namespace sf::app

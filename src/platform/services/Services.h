#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/services/AdsService.h"
#include "platform/services/GamesService.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/UrlOpener.h"

/// The service locator: the game's few static operations (report an achievement, ask
/// for an advert, open a link) reach the outside services here. The app (or the
/// scenario runner, or a test) provides them; until then, and after Reset, each falls
/// back to a null service that fails every call and never crashes.
///
/// Callbacks: the local services and the doubles queue their callbacks and deliver
/// them in Pump(), which the frame loop calls once per frame through ServicesSystem
/// (step 1 of World::Frame, before anything of the frame can ask a service again). A
/// call made during frame N is therefore answered at the start of frame N + 1.
///
/// Main thread only. Do not Provide or Reset from inside a service's callback.
namespace sf::services {

/// The registered games service (never null).
GamesService& Games();
/// The registered advertising service (never null).
AdsService& Ads();
/// The registered URL opener (never null).
UrlOpener& Urls();

/// Registers a service, owned by the locator; the one before it is destroyed. A null
/// pointer goes back to the null service.
void Provide(std::unique_ptr<GamesService> service);
void Provide(std::unique_ptr<AdsService> service);
void Provide(std::unique_ptr<UrlOpener> service);

/// Every service back to its null twin (tests, shutdown). The config stays.
void Reset();

/// The services' settings (assets/config/services.json), set once at start-up by the
/// app; empty until then.
void SetConfig(ServicesConfig config);
const ServicesConfig& Config();
/// The advertising game identifier from the settings (empty before SetConfig).
const std::string& AdvertGameId();

/// Delivers the queued callbacks of the registered services (once per frame).
void Pump();

/// Calls Pump() at the start of every frame. Install one in the World with Install.
class ServicesSystem : public System {
 public:
  void OnInput(World&) override { Pump(); }
};

/// The world's services pump, added when it has none; the one way to install it.
ServicesSystem& Install(World& world);

/// Registers the overlay components of the local services' screens (idempotent; the
/// local services also call it themselves).
void RegisterComponents();

}  // namespace sf::services

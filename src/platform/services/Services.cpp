/*
 * Holds the registered services and hands out a null service wherever none is registered. Provide
 * and Reset change which object Games, Ads and Urls return, so a reference kept from before such a
 * call may point to a destroyed service. Null games and ads calls queue a failure, and Pump
 * delivers that queue first, then those of the registered games and ads services that can be
 * pumped.
 */
#include "platform/services/Services.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/Overlay.h"

namespace sf {

namespace {

// The null services answer on the next pump like every other service, so that game
// code written against them behaves the same as against the real ones.
services::CallbackQueue& NullQueue() {
  // Shared by the null games and ads services and kept outside the registry, so answers already
  // queued survive Provide and Reset.
  static services::CallbackQueue queue;
  return queue;
}

}  // namespace

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  // A value that matches no case is named as a failure.
  return "failed";
}

void NullGamesService::Authenticate(std::function<void(bool)> done) {
  // An empty callback is not queued, because calling it during delivery would throw.
  if (done) NullQueue().Post([done] { done(false); });
}

void NullGamesService::ReportProgress(const std::string&, double, std::function<void(bool)> done) {
  if (done) NullQueue().Post([done] { done(false); });
}

void NullGamesService::ReportScore(std::int64_t, const std::string&, std::function<void(bool)> done) {
  if (done) NullQueue().Post([done] { done(false); });
}

void NullAdsService::Show(const std::shared_ptr<AdContent>&, std::function<void(ShowResult)> finished) {
  if (finished) NullQueue().Post([finished] { finished(ShowResult::Failed); });
}

bool NullUrlOpener::OpenChecked(const std::string& url) {
  log::Warning("no URL opener registered; not opening " + url);
  return false;
}

namespace services {

namespace {

// The null services are plain members, so a fallback exists whenever the registry does. An empty
// pointer below selects it.
struct Registry {
  ServicesConfig config;
  NullGamesService nullGames;
  NullAdsService nullAds;
  NullUrlOpener nullUrls;
  std::unique_ptr<GamesService> games;
  std::unique_ptr<AdsService> ads;
  std::unique_ptr<UrlOpener> urls;
};

// Built on first use, so a service can be requested or provided without a separate set-up call.
Registry& Get() {
  static Registry registry;
  return registry;
}

}  // namespace

GamesService& Games() {
  Registry& r = Get();
  return r.games ? *r.games : static_cast<GamesService&>(r.nullGames);
}

AdsService& Ads() {
  Registry& r = Get();
  return r.ads ? *r.ads : static_cast<AdsService&>(r.nullAds);
}

UrlOpener& Urls() {
  Registry& r = Get();
  return r.urls ? *r.urls : static_cast<UrlOpener&>(r.nullUrls);
}

// The assignment destroys the service held before, along with whatever it owns.
void Provide(std::unique_ptr<GamesService> service) { Get().games = std::move(service); }
void Provide(std::unique_ptr<AdsService> service) { Get().ads = std::move(service); }
void Provide(std::unique_ptr<UrlOpener> service) { Get().urls = std::move(service); }

void Reset() {
  Registry& r = Get();
  r.games.reset();
  r.ads.reset();
  r.urls.reset();
}

void SetConfig(ServicesConfig config) { Get().config = std::move(config); }
const ServicesConfig& Config() { return Get().config; }
const std::string& AdvertGameId() { return Get().config.adsGameId; }

ServicesSystem& Install(World& world) {
  // A second system would pump twice in a frame and deliver callbacks earlier than callers expect,
  // so an existing one is returned.
  if (ServicesSystem* existing = world.GetSystem<ServicesSystem>()) return *existing;
  return world.AddSystem(std::make_unique<ServicesSystem>());
}

void Pump() {
  Registry& r = Get();
  NullQueue().Deliver();
  // The cast gives null both for an empty slot and for a service that is not Pumped, so either is
  // skipped. URL openers are not pumped, as OpenChecked returns its result directly.
  if (auto* games = dynamic_cast<Pumped*>(r.games.get())) games->Pump();
  if (auto* ads = dynamic_cast<Pumped*>(r.ads.get())) ads->Pump();
}

void RegisterComponents() {
  ComponentRegistry::Instance().Add<ServiceOverlay>();
  ComponentRegistry::Instance().Add<AdOverlay>();
}

}  // namespace services
}  // namespace sf

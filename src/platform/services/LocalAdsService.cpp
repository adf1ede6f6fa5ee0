/*
 * Plays house adverts built from UI objects and reports how they ended through a callback queue.
 * Initialize starts a waiting time, IsReady tells when it is over, and Show builds the overlay and
 * ties its answer to the queue. Pump later delivers that answer, which runs Closed and starts the
 * wait again. The id in overlay_ and the time in readyAt_ together decide whether another advert
 * may start.
 */
#include "platform/services/LocalAdsService.h"

#include "platform/core/Log.h"
#include "platform/services/Overlay.h"
#include "platform/services/Services.h"
#include "platform/ui/Widgets.h"

namespace sf {

namespace {

constexpr Color kCardColour{0.98f, 0.55f, 0.18f, 1.0f};
constexpr Color kInkColour{0.16f, 0.08f, 0.04f, 1.0f};
constexpr Color kCreamColour{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kSkipColour{0.30f, 0.30f, 0.34f, 1.0f};
constexpr Color kCloseColour{0.20f, 0.62f, 0.30f, 1.0f};

}  // namespace

LocalAdsService::LocalAdsService(World& world, ServicesConfig config) : world_(world), config_(std::move(config)) {
  services::RegisterComponents();
}

void LocalAdsService::Initialize(const std::string& gameId, bool testMode) {
  // A second call changes nothing, so it cannot push readyAt_ further away.
  if (initialized_) return;
  // A differing identifier is only logged; the placements still come from the config.
  if (gameId != config_.adsGameId)
    log::Warning("ads: Initialize with game identifier \"" + gameId + "\", the config has \"" + config_.adsGameId + "\"");
  initialized_ = true;
  readyAt_ = world_.Time().unscaledTime + config_.adsReadyDelay;
  log::Info(std::string("ads: local house adverts") + (testMode ? " (test mode)" : ""));
}

GameObject* LocalAdsService::Overlay() const {
  // An id of 0 means no advert. The object may be gone while overlay_ is still set, in which case
  // this gives null but IsReady stays false until Closed runs.
  GameObject* o = overlay_ ? world_.Resolve(overlay_) : nullptr;
  return o && !o->IsDestroyed() ? o : nullptr;
}

bool LocalAdsService::IsReady(const std::string& placement) const {
  return initialized_ && config_.FindPlacement(placement) && overlay_ == 0 && world_.Time().unscaledTime >= readyAt_;
}

std::shared_ptr<AdContent> LocalAdsService::GetPlacementContent(const std::string& placement) {
  const PlacementConfig* p = config_.FindPlacement(placement);
  if (!initialized_ || !p) return nullptr;
  // The flag records readiness at this moment; it does not follow later changes, so Show asks
  // IsReady again.
  return std::make_shared<AdContent>(AdContent{placement, p->rewarded, IsReady(placement)});
}

void LocalAdsService::Show(const std::shared_ptr<AdContent>& content, std::function<void(ShowResult)> finished) {
  if (!content || !content->showable || !IsReady(content->placement)) {
    log::Warning("ads: advert for \"" + (content ? content->placement : std::string("(none)")) + "\" is not ready");
    // Even an immediate failure goes through the queue, so the caller never gets its answer inside
    // Show.
    if (finished) queue_->Post([finished] { finished(ShowResult::Failed); });
    return;
  }
  using namespace services::overlay;
  // The IsReady check above has already found this placement in the config, so the pointer is not
  // null.
  const PlacementConfig& placement = *config_.FindPlacement(content->placement);
  GameObject& root = MakeRoot(world_, kOverlayName);
  AdOverlay& ad = root.AddComponent<AdOverlay>();
  ad.countdown = placement.countdown;
  ad.skipAfter = placement.skipAfter;
  ad.rewarded = placement.rewarded;

  GameObject& card = MakeCard(world_, root, {1300, 800}, kCardColour);
  MakeLabel(world_, card, "Tag", "Advert", {-520, 24}, {200, 40}, 28.0f, kInkColour, "left");
  MakeLabel(world_, card, "Title", "Snackfall", {0, 110}, {1200, 150}, 140.0f, kCreamColour).GetComponent<Label>()->bold =
      true;
  MakeLabel(world_, card, "Tagline", "Snackfall \xE2\x80\x94 catch the food, dodge the T-Rex!", {0, 290}, {1200, 70},
            52.0f, kInkColour);
  MakeLabel(world_, card, "Pitch", "Rain, dragons and a hungry bot. How long can you last?", {0, 380}, {1200, 50},
            36.0f, kInkColour);
  ad.countdownLabel = &MakeLabel(world_, card, "Countdown", "", {0, 500}, {800, 60}, 44.0f, kCreamColour);
  ad.skipButton = &MakeButton(world_, card, "SkipButton", "Skip", {0, 640}, {320, 90}, kSkipColour, root,
                              std::string(AdOverlay::kTypeName), "Skip", "Escape");
  ad.closeButton = &MakeButton(world_, card, "CloseButton", "Close", {0, 640}, {320, 90}, kCloseColour, root,
                               std::string(AdOverlay::kTypeName), "Close", "Escape");
  // Called once the timings, label and buttons are all set on the component.
  ad.Refresh();
  // Runs from this service's own queue, so the service is alive when it does.
  ad.SetOnFinished(queue_, [this, finished = std::move(finished)](ShowResult result) {
    // Closed runs before the caller's callback, so the callback already sees the advert as over.
    // If it asks for another at once, a positive adsReadyDelay makes that Show fail.
    Closed();
    if (finished) finished(result);
  });
  overlay_ = root.Id();
}

void LocalAdsService::Closed() {
  overlay_ = 0;
  // With a delay of 5, an answer delivered at 40 seconds makes placements ready again from 45.
  readyAt_ = world_.Time().unscaledTime + config_.adsReadyDelay;
}

}  // namespace sf

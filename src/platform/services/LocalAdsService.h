#pragma once

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/services/AdsService.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/ServicesConfig.h"

namespace sf {

/// The advertising service of the desktop build: a house advert for the game itself,
/// shown as a modal overlay of UI objects with a countdown in unscaled time. Each
/// placement of the config becomes ready `adsReadyDelay` seconds (unscaled world time)
/// after Initialize and again that long after each advert closes; nothing is ready
/// while an advert is on screen. Results are delivered by Pump(), never inside Show.
class LocalAdsService : public AdsService, public services::Pumped {
 public:
  /// Every call needs `world` alive; destroying the service does not touch it.
  LocalAdsService(World& world, ServicesConfig config);

  bool IsSupported() const override { return true; }
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) const override;
  std::shared_ptr<AdContent> GetPlacementContent(const std::string& placement) override;
  void Show(const std::shared_ptr<AdContent>& content, std::function<void(ShowResult)> finished) override;
  void Pump() override { queue_->Deliver(); }

  bool Initialized() const { return initialized_; }
  /// The advert on screen now, or null.
  GameObject* Overlay() const;
  static constexpr const char* kOverlayName = "HouseAdvert";

 private:
  void Closed();

  World& world_;
  ServicesConfig config_;
  /// Shared with the advert on screen, which posts its answer here; an advert left on
  /// screen after the service is gone finds it gone and posts nothing.
  std::shared_ptr<services::CallbackQueue> queue_ = std::make_shared<services::CallbackQueue>();
  bool initialized_ = false;
  double readyAt_ = 0.0;  ///< World unscaled time from which placements are ready.
  /// The advert shown, until its answer is delivered (nothing is ready before that).
  ObjectId overlay_ = 0;
};

}  // namespace sf

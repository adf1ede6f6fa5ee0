#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sf {

/// How an advert ended, as told to the one who asked for it.
enum class ShowResult { Failed, Skipped, Finished };

const char* ShowResultName(ShowResult result);

/// The placement names the game asks for.
inline constexpr const char* kRewardedPlacement = "rewardedVideo";  ///< Rewarded: a reward on Finished.
inline constexpr const char* kInterstitialPlacement = "video";      ///< Interstitial, between rounds.

/// An advert that can be handed to AdsService::Show. Made by GetPlacementContent;
/// `showable` is whether the placement was ready when it was made (Show checks again).
struct AdContent {
  std::string placement;
  bool rewarded = false;
  bool showable = false;
};

/// Rewarded and interstitial adverts, as the game sees them. Reach the registered one
/// through sf::services::Ads().
class AdsService {
 public:
  virtual ~AdsService() = default;

  /// Whether adverts can be shown on this platform at all.
  virtual bool IsSupported() const = 0;
  /// Starts the service with the game's advertising identifier (a setting). Placements
  /// become ready a while later; nothing is ready before this call.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  /// Whether an advert for `placement` could be shown right now.
  virtual bool IsReady(const std::string& placement) const = 0;
  /// The advert for a placement; null for an unknown placement or before Initialize.
  virtual std::shared_ptr<AdContent> GetPlacementContent(const std::string& placement) = 0;
  /// Shows an advert. `finished` is called once, from the frame loop on a later frame,
  /// never from inside this call; Failed when the content is null or not showable.
  virtual void Show(const std::shared_ptr<AdContent>& content, std::function<void(ShowResult)> finished) = 0;
};

/// The service of last resort: unsupported, never ready, every Show fails on the next
/// pump.
class NullAdsService : public AdsService {
 public:
  bool IsSupported() const override { return false; }
  void Initialize(const std::string&, bool) override {}
  bool IsReady(const std::string&) const override { return false; }
  std::shared_ptr<AdContent> GetPlacementContent(const std::string&) override { return nullptr; }
  void Show(const std::shared_ptr<AdContent>& content, std::function<void(ShowResult)> finished) override;
};

}  // namespace sf

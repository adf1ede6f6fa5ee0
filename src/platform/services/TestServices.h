#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/AdsService.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/GamesService.h"
#include "platform/services/UrlOpener.h"

namespace sf {

/// A games service for tests and scenarios: answers sign-in and reports as told and
/// records every call. Callbacks come on the next Pump(), like the real ones. It needs
/// no Activate and shows no screens (it counts them).
class TestGamesService : public GamesService, public services::Pumped {
 public:
  struct Report {
    std::string id;
    double percent = 0.0;
  };
  struct PostedScore {
    std::int64_t score = 0;
    std::string leaderboardId;
  };

  void Activate() override { ++activations; }
  void Authenticate(std::function<void(bool success)> done) override;
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievementsUI() override { ++achievementsShown; }
  void ShowLeaderboardUI() override { ++leaderboardShown; }
  void SignOut() override;
  void Pump() override { queue_.Deliver(); }

  /// Achievement reports with that identifier so far, answered well or not.
  int ReportCount(const std::string& id) const;

  // ---- What it answers ----
  bool signInSucceeds = true;  ///< Answer to Authenticate.
  bool reportsSucceed = true;  ///< Answer to ReportProgress and ReportScore.

  // ---- What it was asked ----
  bool signedIn = false;
  int activations = 0;
  int authentications = 0;
  int signOuts = 0;
  int achievementsShown = 0;
  int leaderboardShown = 0;
  std::vector<Report> reports;      ///< Every ReportProgress, answered well or not.
  std::vector<PostedScore> scores;  ///< Every ReportScore, answered well or not.

 private:
  services::CallbackQueue queue_;
};

/// An advertising service for tests and scenarios: supported, ready and the outcome
/// of the next advert as told; records the placements shown. Like the real one nothing
/// is ready before Initialize; after it "rewardedVideo" and "video" are ready unless
/// told otherwise, whatever `supported` says: staying away from an unsupported
/// service is the caller's check, and this double must not make up for a caller that
/// skips it. Results come on the next Pump().
class TestAdsService : public AdsService, public services::Pumped {
 public:
  bool IsSupported() const override { return supported; }
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) const override;
  std::shared_ptr<AdContent> GetPlacementContent(const std::string& placement) override;
  void Show(const std::shared_ptr<AdContent>& content, std::function<void(ShowResult)> finished) override;
  void Pump() override { queue_.Deliver(); }

  /// Makes a placement ready or not (any name).
  void SetReady(const std::string& placement, bool ready) { ready_[placement] = ready; }
  /// Adverts shown for that placement so far.
  int ShownCount(const std::string& placement) const;

  bool supported = true;
  /// The outcome of the next advert shown; after it, adverts finish again.
  ShowResult nextResult = ShowResult::Finished;

  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  std::vector<std::string> shown;  ///< Placements of the adverts shown, in order.

 private:
  std::map<std::string, bool> ready_{{kRewardedPlacement, true}, {kInterstitialPlacement, true}};
  services::CallbackQueue queue_;
};

/// Records the addresses it is asked to open (only those IsOpenableUrl accepts reach it).
class TestUrlOpener : public UrlOpener {
 public:
  /// Addresses opened equal to `url`.
  int OpenedCount(const std::string& url) const;
  std::vector<std::string> opened;

 protected:
  bool OpenChecked(const std::string& url) override;
};

}  // namespace sf

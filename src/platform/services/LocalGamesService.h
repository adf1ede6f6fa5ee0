#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/World.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/GamesService.h"
#include "platform/services/ServicesConfig.h"

namespace sf {

/// The games service of the desktop build: the local player signs in at once,
/// achievements and scores are kept in a file of the data directory, and the two
/// screens are overlays built from UI objects in the World. Callbacks are delivered
/// by Pump() (see sf::services::Pump), never inside the call.
class LocalGamesService : public GamesService, public services::Pumped {
 public:
  /// Where it keeps its results inside the data directory.
  static constexpr const char* kFileName = "games-service.json";

  /// Reads `file` when it exists. A file that cannot be read is moved aside (logged)
  /// and the service starts empty. Every call needs `world` alive; destroying the
  /// service does not touch it.
  LocalGamesService(World& world, ServicesConfig config, std::filesystem::path file);

  void Activate() override;
  void Authenticate(std::function<void(bool success)> done) override;
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  void SignOut() override;
  void Pump() override { queue_.Deliver(); }

  struct Score {
    std::int64_t best = 0;
    std::int64_t latest = 0;
    int posted = 0;
  };

  bool Activated() const { return activated_; }
  bool SignedIn() const { return signedIn_; }
  /// Whether the achievement with that identifier is unlocked.
  bool IsUnlocked(const std::string& id) const;
  /// The scores posted to a leaderboard (posted == 0 when none).
  Score ScoreOf(const std::string& leaderboardId) const;
  /// The object of the screen shown now, or null.
  GameObject* Overlay() const;
  /// Names of the two screens' root objects.
  static constexpr const char* kAchievementsOverlay = "AchievementsOverlay";
  static constexpr const char* kLeaderboardOverlay = "LeaderboardOverlay";

 private:
  struct Progress {
    double percent = 0.0;
    bool unlocked = false;
  };

  void Load();
  /// Moves a file that cannot be trusted aside (or, when it cannot be moved, stops saving).
  void SetAside(const std::string& why);
  bool Save();
  void Answer(std::function<void(bool)>& done, bool result);
  void CloseOverlay();

  World& world_;
  ServicesConfig config_;
  std::filesystem::path file_;
  services::CallbackQueue queue_;
  bool activated_ = false;
  bool signedIn_ = false;
  bool writable_ = true;  ///< False when a broken file could not be moved aside.
  bool unsaved_ = false;  ///< The last save failed: results in memory are not on disk.
  // By identifier; identifiers no longer in the config are kept and written back.
  std::map<std::string, Progress> achievements_;
  std::map<std::string, Score> scores_;
  ObjectId overlay_ = 0;
};

}  // namespace sf

#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sf {

/// Sign-in, achievements and the leaderboard, as the game sees them. Reach the
/// registered one through sf::services::Games().
///
/// Every `done` callback is called exactly once, from the frame loop on a later frame
/// (see sf::services::Pump), never from inside the call that asked for it. A callback
/// may be empty.
class GamesService {
 public:
  virtual ~GamesService() = default;

  /// Makes this client the service behind the other operations, default configuration.
  virtual void Activate() = 0;
  /// Signs the local user in; `done(true)` once signed in.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  /// Reports progress on an achievement by its identifier; 100.0 unlocks it. Fails
  /// while signed out and for an unknown identifier.
  virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
  /// Posts a score to a leaderboard by its identifier. Fails while signed out.
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  /// The service's own achievements screen, over the game.
  virtual void ShowAchievementsUI() = 0;
  /// The service's own leaderboard screen, over the game.
  virtual void ShowLeaderboardUI() = 0;
  virtual void SignOut() = 0;
};

/// The service of last resort: every operation fails (callbacks get false on the next
/// pump), screens are not shown. Never crashes.
class NullGamesService : public GamesService {
 public:
  void Activate() override {}
  void Authenticate(std::function<void(bool)> done) override;
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievementsUI() override {}
  void ShowLeaderboardUI() override {}
  void SignOut() override {}
};

}  // namespace sf

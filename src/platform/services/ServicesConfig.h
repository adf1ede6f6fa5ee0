#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {

/// One achievement or leaderboard of the games service, from assets/config/services.json.
struct GamesEntry {
  std::string field;        ///< The game's name for the setting: "achiv1" .. "achiv7", "leaderboard".
  std::string name;         ///< Short name: "first_buy", "champions", ...
  std::string id;           ///< The service's 18-character identifier.
  std::string title;        ///< Shown on the service's screens.
  std::string description;  ///< Shown under the title.
};

/// How the local advert of one placement behaves.
struct PlacementConfig {
  std::string name;        ///< "rewardedVideo", "video".
  bool rewarded = false;   ///< The game pays out on Finished.
  float countdown = 5.0f;  ///< Seconds (unscaled) before the advert can be closed as Finished.
  float skipAfter = -1.0f; ///< Seconds before the skip button shows; negative: never skippable.
};

/// The services' settings: identifiers and the local advert's timing.
struct ServicesConfig {
  std::vector<GamesEntry> achievements;  ///< In field order achiv1 .. achiv7.
  GamesEntry leaderboard;
  std::string adsGameId;                 ///< 7 digits.
  bool adsTestMode = true;
  float adsReadyDelay = 1.5f;            ///< Seconds (unscaled) from Initialize or a closed advert to ready.
  std::vector<PlacementConfig> placements;

  /// The achievement with that identifier, field name ("achiv3") or short name, or null.
  const GamesEntry* FindAchievement(std::string_view key) const;
  const PlacementConfig* FindPlacement(std::string_view name) const;
};

/// The config file shipped with the game, under an assets directory.
std::string ServicesConfigPath(const std::string& assetsDir);

/// Reads and checks a services config. On failure returns false with `error` naming the
/// file and what was wrong, and leaves `out` untouched.
bool LoadServicesConfig(const std::string& path, ServicesConfig& out, std::string& error);
/// The same from text; `source` names it in errors.
bool ParseServicesConfig(std::string_view text, std::string_view source, ServicesConfig& out, std::string& error);

}  // namespace sf

#pragma once

#include <array>

namespace game::leagues {

/// One league of the deathmatch ladder, by its stored index ("League" 0..5).
struct League {
  int index;                ///< the value stored in "League"
  int threshold;            ///< fewest trophies that place a player in it
  const char* name;         ///< shown in the lobby, in the league's colour
  const char* range;        ///< the lobby's trophy range text
  const char* nextReward;   ///< gems of the league above, as text; null for the top league
  int reward;               ///< gems paid once on the first lobby visit in it (0: none)
  const char* rewardKey;    ///< one-time store key of that reward; null when none
};

/// The six leagues, lowest first. The thresholds agree with the range texts: a range
/// "150-300" starts at 150 trophies, "801+" at 801.
inline constexpr std::array<League, 6> kLeagues{{
    {0, 0, "Bronze League", "0-150", "30", 0, nullptr},
    {1, 150, "Golden League", "150-300", "70", 30, "GR"},
    {2, 300, "Crystal League", "300-470", "100", 70, "GC"},
    {3, 470, "Champion League", "470-600", "200", 100, "GCH"},
    {4, 600, "Emerald League", "600-800", "300", 200, "GCE"},
    {5, 801, "Emerald League+", "801+", nullptr, 300, "GCE+"},
}};

/// The top league: reaching it first unlocks the champion achievement.
inline constexpr int kTopLeague = 5;

/// The league a trophy count places a player in under the standard thresholds, or -1
/// below the lowest one (a negative count).
constexpr int ForTrophies(int trophies) {
  int found = -1;
  for (const League& league : kLeagues)
    if (trophies >= league.threshold) found = league.index;
  return found;
}

}  // namespace game::leagues

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "deathmatch/Leagues.h"

namespace game::test {
namespace {

// The range texts the lobby shows are the thresholds the match end uses: each range
// starts at its own league's threshold and ends where the next league starts.
TEST(Leagues, ThresholdsAgreeWithTheRangeTexts) {
  using leagues::kLeagues;
  for (std::size_t i = 0; i < kLeagues.size(); ++i) {
    const std::string range = kLeagues[i].range;
    EXPECT_EQ(kLeagues[i].index, static_cast<int>(i));
    EXPECT_EQ(std::atoi(range.c_str()), kLeagues[i].threshold) << range;
    const auto dash = range.find('-');
    if (i + 1 < kLeagues.size()) {
      ASSERT_NE(dash, std::string::npos) << range;
      const int upper = std::atoi(range.c_str() + dash + 1);
      // "600-800" is followed by "801+": the top league starts one above the printed end.
      EXPECT_TRUE(upper == kLeagues[i + 1].threshold || upper + 1 == kLeagues[i + 1].threshold) << range;
      EXPECT_LT(kLeagues[i].threshold, kLeagues[i + 1].threshold);
      EXPECT_STREQ(kLeagues[i].nextReward, std::to_string(kLeagues[i + 1].reward).c_str());
    } else {
      EXPECT_EQ(range.back(), '+');
      EXPECT_EQ(kLeagues[i].nextReward, nullptr);
    }
  }
}

TEST(Leagues, TrophyCountsPlaceTheHighestLeagueReached) {
  struct Case {
    int trophies;
    int league;
  } cases[] = {{-1, -1}, {0, 0}, {149, 0}, {150, 1}, {299, 1}, {300, 2}, {469, 2}, {470, 3},
               {599, 3}, {600, 4}, {800, 4}, {801, 5}, {2147483647, 5}};
  for (const Case& c : cases) EXPECT_EQ(leagues::ForTrophies(c.trophies), c.league) << c.trophies;
}

}  // namespace
}  // namespace game::test

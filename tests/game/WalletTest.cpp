// Credits to a balance stop at the largest 32-bit value instead of wrapping around.

#include <limits>

#include "GameFixtures.h"
#include "shell/Wallet.h"

namespace game::test {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Wallet, SumsSaturateAtBothEnds) {
  struct Case {
    int balance, amount, sum;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{300, 1000, 1300}, Case{2147483000, 500, 2147483500},
                        Case{2147483000, 1000, kMax}, Case{kMax - 1, 1, kMax}, Case{kMax, 1, kMax},
                        Case{kMax, kMax, kMax}, Case{-5, 3, -2}, Case{450, -450, 0}, Case{kMin, -1, kMin},
                        Case{kMin, kMax, -1}}) {
    EXPECT_EQ(SaturatingAdd(c.balance, c.amount), c.sum) << c.balance << " + " << c.amount;
  }
}

using WalletStore = GameTest;

TEST_F(WalletStore, BalanceCreditsStopAtTheTopAndLeaveSavingToTheCaller) {
  EXPECT_EQ(AddToBalance("Coins", 500), 500) << "a missing key counts from 0";
  EXPECT_EQ(store.GetInt("Coins"), 500);
  store.SetInt("Coins", 2147483000);
  store.Save();
  EXPECT_EQ(AddToBalance("Coins", 1000), kMax);
  EXPECT_EQ(AddToBalance("Coins", 1000), kMax);
  EXPECT_EQ(store.GetInt("Coins"), kMax);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(AddToBalance("Gem", 7), 7);
  EXPECT_EQ(store.GetInt("Coins"), kMax) << "each key is its own balance";
}

}  // namespace
}  // namespace game::test

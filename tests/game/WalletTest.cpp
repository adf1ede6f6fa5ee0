// The wallet: credits stop at the largest 32-bit value instead of wrapping around;
// spending takes a price only from a balance that covers it.

#include <limits>

#include "GameFixtures.h"
#include "arcade/AradeShop.h"
#include "platform/store/StoreFormat.h"
#include "shell/Shop.h"
#include "shell/StoreKeys.h"
#include "shell/Wallet.h"
#include "shell/showCoins.h"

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

TEST_F(WalletStore, SpendingTakesThePriceOnlyWhenTheBalanceCoversIt) {
  struct Case {
    int balance, price;
    bool spent;
    int after;
  };
  for (const Case& c : {Case{450, 450, true, 0}, Case{449, 450, false, 449}, Case{1000, 250, true, 750},
                        Case{0, 0, true, 0}, Case{0, 1, false, 0}, Case{kMax, kMax, true, 0},
                        Case{-5, 0, false, -5}, Case{-5, 3, false, -5}, Case{100, -50, false, 100},
                        Case{100, kMin, false, 100}}) {
    store.SetInt("Coins", c.balance);
    store.Save();
    EXPECT_EQ(TrySpend("Coins", c.price), c.spent) << c.balance << " - " << c.price;
    EXPECT_EQ(store.GetInt("Coins"), c.after) << c.balance << " - " << c.price;
    EXPECT_EQ(store.HasUnsavedChanges(), c.spent && c.price != 0) << "spending leaves saving to the caller";
  }
  EXPECT_FALSE(TrySpend("Gem", 1)) << "a missing key is a balance of 0";
  EXPECT_FALSE(store.HasKey("Gem")) << "a refused spend writes nothing";
  store.SetInt("Gem", 30);
  EXPECT_TRUE(TrySpend("Gem", 30));
  EXPECT_EQ(store.GetInt("Coins"), 100) << "each key is its own balance";
}

// The menu's balance labels: right from the start, after any change of the stored
// balance by anyone, and after a purchase; between changes the label is left alone.
TEST_F(WalletStore, BalanceLabelsShowTheStoredBalanceWhenItChangesOnly) {
  store.SetInt("Coins", 120);
  store.SetInt("Gem", 3);
  auto label = [this](const char* name) { return &world.CreateObject(name).AddComponent<sf::Label>(); };
  showCoins& coins = world.CreateObject("Coins").AddComponent<showCoins>();
  coins._coinsText = label("CoinsText");
  Shop& shop = world.CreateObject("Shop").AddComponent<Shop>();
  shop._coinText = label("ShopCoins");
  shop._gemText = label("ShopGems");
  AradeShop& arcade = world.CreateObject("ArcadeShop").AddComponent<AradeShop>();
  arcade.coinText = label("ArcadeCoins");
  arcade._priceDJ = 100;
  Frames(1);
  const std::vector<sf::Label*> coinLabels = {coins._coinsText, shop._coinText, arcade.coinText};
  for (const sf::Label* l : coinLabels) EXPECT_EQ(l->text, "120") << l->Object().Name();
  EXPECT_EQ(shop._gemText->text, "3");

  // Nothing changed: what is on the labels stays, whatever it is.
  for (sf::Label* l : coinLabels) l->text = "drawn";
  Frames(2);
  for (const sf::Label* l : coinLabels) EXPECT_EQ(l->text, "drawn") << l->Object().Name();

  // A change by anyone (free coins, an advert's reward, the secret) shows at the next frame.
  store.SetInt("Coins", 1120);
  store.SetInt("Gem", 8);
  Frames(1);
  for (const sf::Label* l : coinLabels) EXPECT_EQ(l->text, "1120") << l->Object().Name();
  EXPECT_EQ(shop._gemText->text, "8");

  // A purchase shows the balance left at once, before the next frame.
  arcade.unlockDoubleJump();
  EXPECT_EQ(store.GetInt("DJ", 0), 1);
  EXPECT_EQ(arcade.coinText->text, "1020");
  Frames(1);
  for (const sf::Label* l : coinLabels) EXPECT_EQ(l->text, "1020") << l->Object().Name();
}

// A saved file changed by hand (with its checksum redone) cannot bring a negative
// balance, a league past the last or a mark of 2 into the game: those keys are dropped
// at the reader, the rest of the file is kept.
TEST(StoreKeyRanges, AFileCannotBringAValueTheGameNeverWrites) {
  RegisterStoreKeyRanges();
  struct Case {
    const char* key;
    int value;
    bool kept;
  };
  const Case cases[] = {
      {"Coins", 0, true},      {"Coins", kMax, true},  {"Coins", -1, false},    {"Gem", -450, false},
      {"Trophy", -3, false},   {"Trophy", 0, true},    {"Add", -1, false},      {"Add", 6, true},
      {"League", 5, true},     {"League", 6, false},   {"League", -1, false},   {"SK1", 1, true},
      {"SK5", 2, false},       {"Orange", -1, false},  {"Hard", 1, true},       {"GCE+", 7, false},
      {"firstAwin", 1, true},  {"water", 3, false},    {"BestArcade1", 250, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    const sf::store::ParseResult parsed = sf::store::Parse(sf::store::Serialise({{c.key, c.value}, {"Coins2", -1}}));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.values.count(c.key), c.kept ? 1u : 0u);
    EXPECT_EQ(parsed.values.at("Coins2"), -1) << "a key the game does not bound takes any value";
    EXPECT_EQ(parsed.dropped.size(), c.kept ? 0u : 1u);
  }
  sf::store::ClearKeyRanges();
}

}  // namespace
}  // namespace game::test

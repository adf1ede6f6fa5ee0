/*
 * Each balance change reads one store key, a missing one counting as 0, and writes it back,
 * through a saturating sum or a price test.
 */
#include "shell/Wallet.h"

#include <cstdint>
#include <limits>

#include "platform/store/ProgressStore.h"

namespace game {

int SaturatingAdd(int balance, int amount) {
  // Summed in 64 bits because the int sum could overflow: 2147483647 + 1 is 2147483648 here and
  // comes back as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int AddToBalance(const std::string& key, int amount) {
  sf::ProgressStore& store = sf::store::Get();
  const int balance = SaturatingAdd(store.GetInt(key, 0), amount);
  store.SetInt(key, balance);
  return balance;
}

bool TrySpend(const std::string& key, int price) {
  // A negative price would pass the balance test below, and subtracting it would raise the
  // balance.
  if (price < 0) return false;
  sf::ProgressStore& store = sf::store::Get();
  const int balance = store.GetInt(key, 0);
  if (balance < price) return false;
  store.SetInt(key, balance - price);
  return true;
}

}  // namespace game

#include "shell/StoreKeys.h"

#include <limits>

#include "platform/store/StoreFormat.h"

namespace game {

void RegisterStoreKeyRanges() {
  constexpr int kMost = std::numeric_limits<int>::max();
  // Purchases test the balance first and the trophy count is floored at 0, so none of
  // these is ever negative; "Add" counts up from 0 to the seventh loss.
  for (const char* key : {"Coins", "Gem", "Trophy", "Add"}) sf::store::SetKeyRange(key, 0, kMost);
  sf::store::SetKeyRange("League", 0, 5);
  // Bought items and one-time marks go from 0 to 1 once; the panels test for exactly 1.
  for (const char* key : {"DJ", "Boost", "Hard", "SK1", "SK2", "SK3", "SK4", "SK5", "Green", "Red", "Blue", "Orange",
                          "firstbuy", "firstAwin", "firstPwin", "firstCh", "visit", "Secret", "water", "GR", "GC",
                          "GCH", "GCE", "GCE+"})
    sf::store::SetKeyRange(key, 0, 1);
}

}  // namespace game

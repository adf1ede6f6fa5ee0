#pragma once

#include <string>

namespace game {

/// Adds `amount` to a balance key of the progress store ("Coins", "Gem"), stopping
/// at the largest 32-bit value instead of wrapping into a negative balance. Every
/// credit of the game (rewards, free money, secret, prizes) goes through here.
/// Returns the new balance. Does not save.
int AddToBalance(const std::string& key, int amount);

/// The sum, saturated to the 32-bit range.
int SaturatingAdd(int balance, int amount);

}  // namespace game

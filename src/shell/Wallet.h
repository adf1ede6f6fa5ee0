#pragma once

#include <string>

// The game's one wallet: every coin and gem that comes in or goes out passes through
// these two calls, whatever the panel. Balances are keys of the progress store
// ("Coins", "Gem"). Neither call saves: each caller keeps its own save rule (the
// upgrade shop saves after a purchase, the hard-mode purchase leaves it to the next
// save, and so on).
//
//   if (!game::TrySpend("Coins", _price)) { /* too few coins */ return; }
//   /* mark the thing bought, refresh the balance label, save if this panel does */
//
//   game::AddToBalance("Gem", reward);

namespace game {

/// Adds `amount` to a balance key of the progress store ("Coins", "Gem"), stopping
/// at the largest 32-bit value instead of wrapping into a negative balance. Every
/// credit of the game (rewards, free money, secret, prizes) goes through here.
/// Returns the new balance. Does not save.
int AddToBalance(const std::string& key, int amount);

/// Takes `price` from a balance key when the balance covers it (a balance equal to
/// the price is enough) and returns true; otherwise changes nothing and returns
/// false. A balance never goes below zero this way; a negative price is refused
/// (crediting is AddToBalance's job). Does not save.
bool TrySpend(const std::string& key, int price);

/// The sum, saturated to the 32-bit range.
int SaturatingAdd(int balance, int amount);

}  // namespace game

#pragma once

#include <string>

namespace sf {
class GameObject;
}

namespace game {

// The short notes the menus and play scenes show beside their sounds (toasts, see
// platform/ui/Toast.h), in one place so that every panel words them alike.

/// A purchase the balance ("Coins" or "Gem") does not cover: "Not enough coins" /
/// "Not enough gems", and the price (if given) shakes and flashes.
void NoteNotEnough(const std::string& balanceKey, sf::GameObject* price = nullptr);
/// An option pressed before it was bought: "Buy <what> in Upgrades first".
void NoteNotOwned(const std::string& what);
/// A purchase went through: "<what> bought".
void NoteBought(const std::string& what);
/// A balance was credited: "+<amount> coins" / "+<amount> gems".
void NoteReward(const std::string& balanceKey, int amount);
/// An achievement was unlocked (by its identifier, field or short name).
void NoteAchievement(const std::string& id);
/// The progress could not be written to disk.
void NoteSaveProblem();

}  // namespace game

/*
 * Words the game's short notes and shows them as toasts, choosing the toast kind to suit the news.
 * The functions keep no state and change no balance, so callers do the crediting or buying
 * themselves.
 */
#include "shell/Notes.h"

#include "platform/core/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Nudge.h"
#include "platform/ui/Toast.h"

namespace game {

namespace {

// Any key other than "Gem" reads as coins, so a new currency needs a case here.
std::string Unit(const std::string& balanceKey) { return balanceKey == "Gem" ? "gems" : "coins"; }

}  // namespace

void NoteNotEnough(const std::string& balanceKey, sf::GameObject* price) {
  sf::ui::ShowToast("Not enough " + Unit(balanceKey), sf::ui::ToastKind::Problem);
  if (price) sf::ui::Nudge(*price);
}

void NoteNotOwned(const std::string& what) { sf::ui::ShowToast("Buy " + what + " in Upgrades first"); }

void NoteBought(const std::string& what) { sf::ui::ShowToast(what + " bought", sf::ui::ToastKind::Success); }

void NoteReward(const std::string& balanceKey, int amount) {
  sf::ui::ShowToast("+" + std::to_string(amount) + " " + Unit(balanceKey), sf::ui::ToastKind::Success);
}

void NoteAchievement(const std::string& id) {
  // The title comes from the service settings; an unknown id or an empty title falls back to the
  // plain wording.
  const sf::GamesEntry* entry = sf::services::Config().FindAchievement(id);
  sf::ui::ShowToast(entry && !entry->title.empty() ? "Achievement unlocked: " + entry->title : "Achievement unlocked");
}

void NoteSaveProblem() {
  sf::ui::ShowToast("Progress could not be saved", sf::ui::ToastKind::Problem, 4.0f);
}

}  // namespace game

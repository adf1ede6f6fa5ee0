/*
 * Pays the hidden reward once: a stored "Secret" value other than 0 ends the call early, and after
 * paying, the value is set to 1 and saved.
 */
#include "shell/Secret.h"

#include "platform/store/ProgressStore.h"
#include "shell/AchivmentHelper.h"
#include "shell/Notes.h"
#include "shell/Wallet.h"

namespace game {

void Secret::Describe(sf::TypeBuilder<Secret>& t) { t.Method("UnlockeSecret", &Secret::UnlockeSecret); }

void Secret::UnlockeSecret() {
  sf::ProgressStore& store = sf::store::Get();
  if (store.GetInt("Secret", 0) != 0) return;
  AddToBalance("Coins", 1000);
  NoteReward("Coins", 1000);
  AchivmentHelper::GetAchivment(AchivmentHelper::achiv7);
  store.SetInt("Secret", 1);
  store.Save();
}

}  // namespace game

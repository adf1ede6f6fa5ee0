/*
 * Sells two permanent upgrades for coins and shows on the panel what is owned. The progress store
 * holds the truth: the balance under "Coins" and one key for each upgrade, which Start reads to
 * dress the buttons and Buy writes after a successful payment. Both unlock methods go through Buy
 * and differ only in key, price and widgets. The info methods show a text and leave a routine to
 * clear it two seconds later.
 */
#include "arcade/AradeShop.h"

#include <string>

#include "arcade/ArcadeChoose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/ProgressStore.h"
#include "shell/AchivmentHelper.h"
#include "shell/Notes.h"
#include "shell/Wallet.h"

namespace game {

void AradeShop::Describe(sf::TypeBuilder<AradeShop>& t) {
  t.Field("coinText", &AradeShop::coinText)
      .Field("_priceDJ", &AradeShop::_priceDJ).Check(sf::checks::AtLeast(0))
      .Field("_priceBoost", &AradeShop::_priceBoost).Check(sf::checks::AtLeast(0))
      .Field("unlock", &AradeShop::unlock)
      .Field("nounlock", &AradeShop::nounlock)
      .Field("buttonDJ", &AradeShop::buttonDJ)
      .Field("buttonBoost", &AradeShop::buttonBoost)
      .Field("textInfo1", &AradeShop::textInfo1)
      .Field("textInfo2", &AradeShop::textInfo2)
      .Field("prizeDJ", &AradeShop::prizeDJ)
      .Field("prizeBoost", &AradeShop::prizeBoost)
      .Field("click", &AradeShop::click)
      .Field("error", &AradeShop::error)
      .Field("succes", &AradeShop::succes)
      .Field("timeInfo1", &AradeShop::timeInfo1)
      .Field("timeInfo2", &AradeShop::timeInfo2)
      .Field("FreeCoins", &AradeShop::FreeCoins)
      .Method("unlockDoubleJump", &AradeShop::unlockDoubleJump)
      .Method("unlockBoost", &AradeShop::unlockBoost)
      .Method("info", &AradeShop::info)
      .Method("info2", &AradeShop::info2);
}

void AradeShop::Start() {
  // Drawn anew at each Start; on other values FreeCoins is left as the scene has it.
  if (sf::random::Range(0, 2) == 1) SetShown(FreeCoins, true);
  _as = Object().GetComponent<sf::audio::AudioSource>();
  if (textInfo1) textInfo1->text = " ";
  if (textInfo2) textInfo2->text = " ";
  sf::ProgressStore& store = sf::store::Get();
  coinsShown_.Show(coinText, store.GetInt("Coins", 0));
  store.Save();
  // Any value other than zero counts as owned here and in Buy, which writes 1.
  if (store.GetInt("DJ", 0) != 0) {
    SetImageSprite(buttonDJ, unlock);
    if (prizeDJ) prizeDJ->text = "";
  } else {
    SetImageSprite(buttonDJ, nounlock);
  }
  if (store.GetInt("Boost", 0) != 0) {
    SetImageSprite(buttonBoost, unlock);
    if (prizeBoost) prizeBoost->text = "";
  } else {
    SetImageSprite(buttonBoost, nounlock);
  }
}

void AradeShop::Play(const sf::SoundRef& clip) {
  if (_as) _as->PlayOneShot(clip);
}

void AradeShop::Update() {
  coinsShown_.Show(coinText, sf::store::Get().GetInt("Coins", 0));
}

// An owned upgrade only clicks and costs nothing. Otherwise the payment must succeed before the
// key is written, so a failed one leaves the upgrade locked and the price showing. The label and
// button may be null-free or not: a missing price label is skipped.
void AradeShop::Buy(const char* key, const char* name, int price, sf::Label* priceTag, sf::GameObject* button) {
  sf::ProgressStore& store = sf::store::Get();
  if (store.GetInt(key, 0) != 0) {
    Play(click);
    return;
  }
  if (!TrySpend("Coins", price)) {
    Play(error);
    NoteNotEnough("Coins", priceTag ? &priceTag->Object() : nullptr);
    return;
  }
  Play(succes);
  NoteBought(name);
  if (priceTag) priceTag->text = "";
  coinsShown_.Show(coinText, store.GetInt("Coins", 0));
  store.SetInt(key, 1);
  store.Save();
  SetImageSprite(button, unlock);
  // The key is shared by both upgrades, so the achievement is given for whichever is bought first
  // and not again for the second.
  if (store.GetInt("firstbuy", 0) == 0) {
    AchivmentHelper::GetAchivment(AchivmentHelper::achiv1);
    store.SetInt("firstbuy", 1);
    store.Save();
  }
}

void AradeShop::unlockDoubleJump() { Buy("DJ", "Double jump", _priceDJ, prizeDJ, buttonDJ); }

void AradeShop::unlockBoost() { Buy("Boost", "Boosts", _priceBoost, prizeBoost, buttonBoost); }

void AradeShop::info() {
  // Ignores presses while the text is up. Without the flag, presses at 0 s and 1.5 s would start
  // two timers, and the first would wipe the second text after only half a second.
  if (timeInfo1) return;
  timeInfo1 = true;
  if (textInfo1) textInfo1->text = "Its incudes double jumps in the game";
  StartRoutine(infoTimer1());
}

void AradeShop::info2() {
  if (timeInfo2) return;
  timeInfo2 = true;
  if (textInfo2) textInfo2->text = "Its includes different boosts in the game";
  StartRoutine(infoTimer2());
}

sf::Routine AradeShop::infoTimer1() {
  co_await sf::Wait{2.0f};
  if (textInfo1) textInfo1->text = "";
  // Lowered only once the text is gone, which lets the next press show it again.
  timeInfo1 = false;
}

sf::Routine AradeShop::infoTimer2() {
  co_await sf::Wait{2.0f};
  if (textInfo2) textInfo2->text = "";
  timeInfo2 = false;
}

}  // namespace game

/*
 * A button press reaches EnemySkinsChoose as a number, which Of turns into one record of store
 * key, flag, price and widgets, so the four colours share one path for buying and switching.
 * Ownership is kept in the progress store under the colour's name, while the on/off state is kept
 * in the static flags. Start rebuilds the buttons, marks and tags from both, and Update then
 * rereads the coin balance.
 */
#include "cosmetics/EnemyPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/ProgressStore.h"
#include "shell/Notes.h"
#include "shell/PanelParts.h"
#include "shell/Wallet.h"

namespace game {

// Static, so an on/off choice outlasts the panel object. This code writes none of these flags to
// the store, which records ownership alone.
bool EnemyPanel::GreenSkin = false;
bool EnemyPanel::RedSkin = false;
bool EnemyPanel::BlueSkin = false;
bool EnemyPanel::OrangeSkin = false;

void EnemyPanel::Describe(sf::TypeBuilder<EnemyPanel>& t) {
  t.Field("click", &EnemyPanel::click)
      .Field("error", &EnemyPanel::error)
      .Field("succes", &EnemyPanel::succes)
      .Field("costGreen", &EnemyPanel::costGreen)
      .Field("costRed", &EnemyPanel::costRed)
      .Field("costBlue", &EnemyPanel::costBlue)
      .Field("costOrange", &EnemyPanel::costOrange)
      .Field("prizeGreen", &EnemyPanel::prizeGreen).Check(sf::checks::AtLeast(0))
      .Field("prizeRed", &EnemyPanel::prizeRed).Check(sf::checks::AtLeast(0))
      .Field("prizeBlue", &EnemyPanel::prizeBlue).Check(sf::checks::AtLeast(0))
      .Field("prizeOrange", &EnemyPanel::prizeOrange).Check(sf::checks::AtLeast(0))
      .Field("Green", &EnemyPanel::Green)
      .Field("Red", &EnemyPanel::Red)
      .Field("Blue", &EnemyPanel::Blue)
      .Field("Orange", &EnemyPanel::Orange)
      .Field("ChooseGreen", &EnemyPanel::ChooseGreen)
      .Field("ChooseRed", &EnemyPanel::ChooseRed)
      .Field("ChooseBlue", &EnemyPanel::ChooseBlue)
      .Field("ChooseOrange", &EnemyPanel::ChooseOrange)
      .Field("unlock", &EnemyPanel::unlock)
      .Field("_coinsText", &EnemyPanel::_coinsText)
      .Field("_choose", &EnemyPanel::_choose)
      .Field("_nochoose", &EnemyPanel::_nochoose)
      .Field("Free", &EnemyPanel::Free)
      .Method("EnemySkinsChoose", &EnemyPanel::EnemySkinsChoose);
}

// For 3 this gives the key "Blue", a pointer to BlueSkin and the Blue widgets. `flag` is a pointer
// so that callers change the static itself, while the price is a copy. A number outside 1..4 gives
// a null key and a null flag, so an unchecked number must be tested through `key` first.
EnemyPanel::Colour EnemyPanel::Of(int num) {
  switch (num) {
    case 1: return {"Green", &GreenSkin, prizeGreen, Green, ChooseGreen, costGreen};
    case 2: return {"Red", &RedSkin, prizeRed, Red, ChooseRed, costRed};
    case 3: return {"Blue", &BlueSkin, prizeBlue, Blue, ChooseBlue, costBlue};
    case 4: return {"Orange", &OrangeSkin, prizeOrange, Orange, ChooseOrange, costOrange};
    default: return {nullptr, nullptr, 0, nullptr, nullptr, nullptr};
  }
}

void EnemyPanel::Start() {
  // The upper bound is excluded: the draw is 0 or 1, so Free is switched on in about half of the
  // starts.
  if (sf::random::Range(0, 2) == 1) SetShown(Free, true);
  _as = Object().GetComponent<sf::audio::AudioSource>();
  const sf::ProgressStore& store = sf::store::Get();
  for (int num : {1, 3, 2, 4}) {
    const Colour c = Of(num);
    if (store.GetInt(c.key, 0) == 1) {
      SetImageSprite(c.button, unlock);
      SetShown(c.mark, true);
      SetShown(c.tag, false);
    }
  }
  // Every mark shows whether its colour is on, also for colours switched off on an
  // earlier visit; the balance shows the stored coins.
  for (int num = 1; num <= 4; ++num) {
    const Colour c = Of(num);
    SetImageSprite(c.mark, *c.flag ? _choose : _nochoose);
  }
  ShowCoins();
}

void EnemyPanel::EnemySkinsChoose(int num) {
  const Colour c = Of(num);
  if (!c.key) return;
  sf::ProgressStore& store = sf::store::Get();
  if (store.GetInt(c.key, 0) == 0) {
    if (TrySpend("Coins", c.price)) {
      Play(succes);
      // The button, mark and tag change just as Start changes them for an owned colour, so the
      // panel looks the same on the next visit.
      SetImageSprite(c.button, unlock);
      // No save here: the purchase becomes durable with the next save of the game.
      store.SetInt(c.key, 1);
      SetShown(c.mark, true);
      SetShown(c.tag, false);
      ShowCoins();
      NoteBought(std::string(c.key) + " colour");
    } else {
      Play(error);
      NoteNotEnough("Coins", c.tag);
    }
  }
  // The store is read again so that a colour bought just above counts as owned and goes on with
  // the same press. After a refused purchase the key still reads 0, so the other branch leaves the
  // colour off.
  if (store.GetInt(c.key, 0) == 1 && !*c.flag) {
    *c.flag = true;
    SetImageSprite(c.mark, _choose);
  } else {
    *c.flag = false;
    SetImageSprite(c.mark, _nochoose);
  }
  // Reached for each known number, so a purchase or a refusal plays its own sound and the click as
  // well.
  Play(click);
}

// The menu's other panels and buttons spend and credit coins while this panel waits
// behind them.
void EnemyPanel::Update() { ShowCoins(); }

void EnemyPanel::Play(const sf::SoundRef& clip) {
  if (_as) _as->PlayOneShot(clip);
}

void EnemyPanel::ShowCoins() {
  coinsShown_.Show(_coinsText, sf::store::Get().GetInt("Coins", 0));
}

}  // namespace game

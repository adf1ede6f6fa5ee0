/*
 * Lets the player set up the next arcade game and loads the scene for the chosen difficulty. The
 * choices live in static flags, while ownership and coins live in the progress store. The button
 * methods change a flag or the store and touch up the widgets at once; ShowChoices then rebuilds
 * the whole look from both sources on every Update. A change to what a widget shows therefore has
 * to be made in ShowChoices too, or the next frame undoes it.
 */
#include "arcade/ArcadeChoose.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/Notes.h"
#include "shell/Wallet.h"

namespace game {

bool ArcadeChoose::DJMode = false;
bool ArcadeChoose::BoostMode = false;
// Medium and hard must stay opposites. ModeSwitcher changes them together, and ShowChoices looks
// at MediumMode alone.
bool ArcadeChoose::MediumMode = true;
bool ArcadeChoose::HardMode = false;
bool ArcadeChoose::RainMode = false;

void ArcadeChoose::Describe(sf::TypeBuilder<ArcadeChoose>& t) {
  t.Field("doubleJumpButton", &ArcadeChoose::doubleJumpButton)
      .Field("boostButton", &ArcadeChoose::boostButton)
      .Field("RainButton", &ArcadeChoose::RainButton)
      .Field("_pleaseBuyButton", &ArcadeChoose::_pleaseBuyButton)
      .Field("PlayButton", &ArcadeChoose::PlayButton)
      .Field("unlock", &ArcadeChoose::unlock)
      .Field("nounlock", &ArcadeChoose::nounlock)
      .Field("_chooseDJ", &ArcadeChoose::_chooseDJ)
      .Field("_chooseBoost", &ArcadeChoose::_chooseBoost)
      .Field("DS", &ArcadeChoose::DS)
      .Field("_choose", &ArcadeChoose::_choose)
      .Field("_chooseNo", &ArcadeChoose::_chooseNo)
      .Field("_hardMode", &ArcadeChoose::_hardMode)
      .Field("_mediumMode", &ArcadeChoose::_mediumMode)
      .Field("_modeSwitcherText", &ArcadeChoose::_modeSwitcherText)
      .Method("chooseDJMode", &ArcadeChoose::chooseDJMode)
      .Method("chooseBoostMode", &ArcadeChoose::chooseBoostMode)
      .Method("Rain", &ArcadeChoose::Rain)
      .Method("ModeSwitcher", &ArcadeChoose::ModeSwitcher)
      .Method("BuyHardMode", &ArcadeChoose::BuyHardMode)
      .Method("Play", &ArcadeChoose::Play);
}

void ArcadeChoose::Start() { ShowChoices(); }

void ArcadeChoose::Update() { ShowChoices(); }

// What the panel shows is what the next game will use: the scene's own look is only
// right for a fresh run, and a purchase in the shop must not wait for the next visit.
void ArcadeChoose::ShowChoices() {
  const sf::ProgressStore& store = sf::store::Get();
  const bool dj = store.GetInt("DJ", 0) == 1;
  const bool boost = store.GetInt("Boost", 0) == 1;
  SetImageSprite(doubleJumpButton, dj ? unlock : nounlock);
  // The mark is hidden until the option is owned, whatever its flag says.
  SetShown(_chooseDJ, dj);
  SetImageSprite(_chooseDJ, DJMode ? _choose : _chooseNo);
  SetImageSprite(boostButton, boost ? unlock : nounlock);
  SetShown(_chooseBoost, boost);
  SetImageSprite(_chooseBoost, BoostMode ? _choose : _chooseNo);
  // Rain is free, so here the two sprites mean on and off, not bought and unbought.
  SetImageSprite(RainButton, RainMode ? unlock : nounlock);
  SetImageSprite(DS, MediumMode ? _mediumMode : _hardMode);
  if (_modeSwitcherText) _modeSwitcherText->text = MediumMode ? "Medium" : "Hard";
  // Hard may be chosen before it is bought, and only then does the please-buy button replace Play.
  // Medium, or hard with "Hard" stored as 1, shows Play, so exactly one of the two buttons is up.
  const bool mustBuy = !MediumMode && store.GetInt("Hard", 0) != 1;
  SetShown(PlayButton, !mustBuy);
  SetShown(_pleaseBuyButton, mustBuy);
}

void ArcadeChoose::chooseDJMode() {
  // Without the purchase the flag stays as it was and the player only gets a note.
  if (sf::store::Get().GetInt("DJ", 0) != 1) {
    NoteNotOwned("Double jump");
    return;
  }
  DJMode = !DJMode;
  SetImageSprite(_chooseDJ, DJMode ? _choose : _chooseNo);
}

void ArcadeChoose::chooseBoostMode() {
  if (sf::store::Get().GetInt("Boost", 0) != 1) {
    NoteNotOwned("Boosts");
    return;
  }
  BoostMode = !BoostMode;
  SetImageSprite(_chooseBoost, BoostMode ? _choose : _chooseNo);
}

void ArcadeChoose::Rain() {
  RainMode = !RainMode;
  SetImageSprite(RainButton, RainMode ? unlock : nounlock);
}

void ArcadeChoose::ModeSwitcher() {
  // Going back to medium needs no purchase, so Play returns whether or not hard is owned.
  if (!MediumMode) {
    SetShown(PlayButton, true);
    SetShown(_pleaseBuyButton, false);
    SetImageSprite(DS, _mediumMode);
    MediumMode = true;
    HardMode = false;
    if (_modeSwitcherText) _modeSwitcherText->text = "Medium";
    return;
  }
  if (sf::store::Get().GetInt("Hard", 0) == 1) {
    SetImageSprite(DS, _hardMode);
  } else {
    SetImageSprite(DS, _hardMode);
    SetShown(PlayButton, false);
    SetShown(_pleaseBuyButton, true);
  }
  // Set for the unbought case as well, so the switch shows hard while Play is withheld, and a
  // purchase then needs no second switch.
  MediumMode = false;
  HardMode = true;
  if (_modeSwitcherText) _modeSwitcherText->text = "Hard";
}

void ArcadeChoose::BuyHardMode() {
  sf::ProgressStore& store = sf::store::Get();
  // Charging again for a difficulty the player already owns would take coins for
  // nothing: once bought, the button only brings Play back.
  if (store.GetInt("Hard", 0) != 1) {
    // A failed payment leaves before "Hard" is written, so the please-buy button stays up.
    if (!TrySpend("Coins", kHardPrice)) {
      NoteNotEnough("Coins", _pleaseBuyButton);
      return;
    }
    store.SetInt("Hard", 1);
    NoteBought("Hard difficulty");
  }
  // The difficulty flags are not touched: the button is offered while hard is already chosen, so
  // Play then loads the hard scene.
  SetShown(PlayButton, true);
  SetShown(_pleaseBuyButton, false);
}

void ArcadeChoose::Play() {
  // Does not look at ownership itself; it relies on the panel hiding PlayButton while hard is
  // chosen but not bought.
  if (MediumMode) GetWorld().LoadScene("Arcade1");
  else if (HardMode) GetWorld().LoadScene("Arcade1Hard");
}

}  // namespace game

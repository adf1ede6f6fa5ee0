#include "arcade/ArcadeChoose.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"

namespace game {

bool ArcadeChoose::DJMode = false;
bool ArcadeChoose::BoostMode = false;
bool ArcadeChoose::MediumMode = true;
bool ArcadeChoose::HardMode = false;
bool ArcadeChoose::RainMode = false;

void SetPicture(sf::GameObject* object, const sf::SpriteRef& sprite) {
  if (!object) return;
  if (auto* image = object->GetComponent<sf::Image>()) image->sprite = sprite;
}

void Show(sf::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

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

void ArcadeChoose::Start() {
  const sf::ProgressStore& store = sf::store::Get();
  if (store.GetInt("DJ", 0) == 1) {
    SetPicture(doubleJumpButton, unlock);
    Show(_chooseDJ, true);
  } else {
    Show(_chooseDJ, false);
    SetPicture(doubleJumpButton, nounlock);
  }
  if (store.GetInt("Boost", 0) == 1) {
    SetPicture(boostButton, unlock);
    Show(_chooseBoost, true);
  } else {
    SetPicture(boostButton, nounlock);
    Show(_chooseBoost, false);
  }
}

void ArcadeChoose::chooseDJMode() {
  if (sf::store::Get().GetInt("DJ", 0) != 1) return;
  DJMode = !DJMode;
  SetPicture(_chooseDJ, DJMode ? _choose : _chooseNo);
}

void ArcadeChoose::chooseBoostMode() {
  if (sf::store::Get().GetInt("Boost", 0) != 1) return;
  BoostMode = !BoostMode;
  SetPicture(_chooseBoost, BoostMode ? _choose : _chooseNo);
}

void ArcadeChoose::Rain() {
  RainMode = !RainMode;
  SetPicture(RainButton, RainMode ? unlock : nounlock);
}

void ArcadeChoose::ModeSwitcher() {
  if (!MediumMode) {
    Show(PlayButton, true);
    Show(_pleaseBuyButton, false);
    SetPicture(DS, _mediumMode);
    MediumMode = true;
    HardMode = false;
    if (_modeSwitcherText) _modeSwitcherText->text = "Medium";
    return;
  }
  if (sf::store::Get().GetInt("Hard", 0) == 1) {
    SetPicture(DS, _hardMode);
  } else {
    SetPicture(DS, _hardMode);
    Show(PlayButton, false);
    Show(_pleaseBuyButton, true);
  }
  MediumMode = false;
  HardMode = true;
  if (_modeSwitcherText) _modeSwitcherText->text = "Hard";
}

void ArcadeChoose::BuyHardMode() {
  sf::ProgressStore& store = sf::store::Get();
  // Charging again for a difficulty the player already owns would take coins for
  // nothing: once bought, the button only brings Play back.
  if (store.GetInt("Hard", 0) != 1) {
    const int coins = store.GetInt("Coins", 0);
    if (coins < kHardPrice) return;
    store.SetInt("Coins", coins - kHardPrice);
    store.SetInt("Hard", 1);
  }
  Show(PlayButton, true);
  Show(_pleaseBuyButton, false);
}

void ArcadeChoose::Play() {
  if (MediumMode) GetWorld().LoadScene("Arcade1");
  else if (HardMode) GetWorld().LoadScene("Arcade1Hard");
}

}  // namespace game

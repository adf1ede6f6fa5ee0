#pragma once

#include "game/ShownNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The arcade upgrade shop: sells the double jump and the boosts for coins.
class AradeShop : public sf::Component {
  SF_COMPONENT(AradeShop)
  static void Describe(sf::TypeBuilder<AradeShop>& t);

  void Start() override;
  /// Keeps the balance label on the stored balance, whoever changed it (the text is
  /// written only when the balance differs from the one shown).
  void Update() override;
  void unlockDoubleJump();
  void unlockBoost();
  void info();
  void info2();

  sf::Label* coinText = nullptr;
  int _priceDJ = 0;
  int _priceBoost = 0;
  sf::SpriteRef unlock;
  sf::SpriteRef nounlock;
  sf::GameObject* buttonDJ = nullptr;
  sf::GameObject* buttonBoost = nullptr;
  sf::Label* textInfo1 = nullptr;
  sf::Label* textInfo2 = nullptr;
  sf::Label* prizeDJ = nullptr;
  sf::Label* prizeBoost = nullptr;
  sf::SoundRef click;
  sf::SoundRef error;
  sf::SoundRef succes;
  bool timeInfo1 = false;
  bool timeInfo2 = false;
  sf::audio::AudioSource* _as = nullptr;
  sf::GameObject* FreeCoins = nullptr;

 private:
  void Buy(const char* key, const char* name, int price, sf::Label* priceTag, sf::GameObject* button);
  void Play(const sf::SoundRef& clip);
  sf::Routine infoTimer1();
  sf::Routine infoTimer2();
  ShownNumber coinsShown_;
};

}  // namespace game

#pragma once

#include "game/ShownNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The menu's enemy-colour panel: sells four colours for coins and switches bought
/// ones on and off. Its flags say which colours are on; the arcade levels read them
/// to dress the wave enemies and the dragons. A new run starts with every colour off.
class EnemyPanel : public sf::Component {
  SF_COMPONENT(EnemyPanel)
  static void Describe(sf::TypeBuilder<EnemyPanel>& t);

  void Start() override;
  /// Keeps the coin label on the stored balance, whatever changes it.
  void Update() override;
  /// Bound to the colour buttons (1 green, 2 red, 3 blue, 4 orange): buys the colour
  /// when it is not owned and the coins cover it, then switches it on or off.
  void EnemySkinsChoose(int num);

  sf::audio::AudioSource* _as = nullptr;
  sf::SoundRef click;
  sf::SoundRef error;
  sf::SoundRef succes;
  sf::GameObject* costGreen = nullptr;
  sf::GameObject* costRed = nullptr;
  sf::GameObject* costBlue = nullptr;
  sf::GameObject* costOrange = nullptr;
  int prizeGreen = 0;
  int prizeRed = 0;
  int prizeBlue = 0;
  int prizeOrange = 0;
  sf::GameObject* Green = nullptr;
  sf::GameObject* Red = nullptr;
  sf::GameObject* Blue = nullptr;
  sf::GameObject* Orange = nullptr;
  sf::GameObject* ChooseGreen = nullptr;
  sf::GameObject* ChooseRed = nullptr;
  sf::GameObject* ChooseBlue = nullptr;
  sf::GameObject* ChooseOrange = nullptr;
  sf::SpriteRef unlock;
  sf::Label* _coinsText = nullptr;
  sf::SpriteRef _choose;
  sf::SpriteRef _nochoose;
  sf::GameObject* Free = nullptr;

  static bool GreenSkin;   ///< green dragons in the medium arcade
  static bool RedSkin;     ///< red dragons in the hard arcade
  static bool BlueSkin;    ///< the blue T-Rex wave in the medium arcade
  static bool OrangeSkin;  ///< the orange T-Rex wave in the hard arcade

 private:
  /// One colour's parts, by its button number.
  struct Colour {
    const char* key;
    bool* flag;
    int price;
    sf::GameObject* button;
    sf::GameObject* mark;
    sf::GameObject* tag;
  };
  Colour Of(int num);
  void Play(const sf::SoundRef& clip);
  void ShowCoins();

  ShownNumber coinsShown_;
};

}  // namespace game

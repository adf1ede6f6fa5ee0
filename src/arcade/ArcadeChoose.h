#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"
#include "shell/PanelParts.h"

namespace game {

/// The menu's arcade panel: switches the bought options and the rain for the next
/// game, chooses the difficulty (hard once bought for 450 coins) and starts the game.
/// Its flags carry the choices into the level; a new run starts from their defaults.
class ArcadeChoose : public sf::Component {
  SF_COMPONENT(ArcadeChoose)
  static void Describe(sf::TypeBuilder<ArcadeChoose>& t);

  void Start() override;
  /// Keeps every picture, mark and text on what the next game will use: the bought
  /// options (also when bought in the shop while this panel was open), the flags
  /// (also after a level, when the scene gives its default look again) and the
  /// difficulty with its Play or please-buy button.
  void Update() override;
  void chooseDJMode();
  void chooseBoostMode();
  void Rain();
  void ModeSwitcher();
  void BuyHardMode();
  void Play();

  sf::GameObject* doubleJumpButton = nullptr;
  sf::GameObject* boostButton = nullptr;
  sf::GameObject* RainButton = nullptr;
  sf::GameObject* _pleaseBuyButton = nullptr;
  sf::GameObject* PlayButton = nullptr;
  sf::SpriteRef unlock;
  sf::SpriteRef nounlock;
  sf::GameObject* _chooseDJ = nullptr;
  sf::GameObject* _chooseBoost = nullptr;
  sf::GameObject* DS = nullptr;
  sf::SpriteRef _choose;
  sf::SpriteRef _chooseNo;
  sf::SpriteRef _hardMode;
  sf::SpriteRef _mediumMode;
  sf::Label* _modeSwitcherText = nullptr;

  static constexpr int kHardPrice = 450;

 private:
  /// Puts the panel's look in line with the store and the flags.
  void ShowChoices();
 public:

  static bool DJMode;      ///< extra jumps in the level
  static bool BoostMode;   ///< the boost spawner runs in the level
  static bool MediumMode;  ///< the medium difficulty is chosen (exactly one of the two)
  static bool HardMode;    ///< the hard difficulty is chosen
  static bool RainMode;    ///< rain showers in the level
};

}  // namespace game

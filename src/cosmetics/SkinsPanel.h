#pragma once

#include <vector>

#include "game/ShownNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The menu's skin panel: sells skins 1..5 for gems and chooses any owned skin (0 is
/// the default one, always owned). Ownership is stored ("SK1".."SK5"); the choice is
/// the flags below, exactly one of them true, read by SkinChanger in the play scenes.
/// A new run starts with the default skin chosen.
class SkinsPanel : public sf::Component {
  SF_COMPONENT(SkinsPanel)
  static void Describe(sf::TypeBuilder<SkinsPanel>& t);

  void Start() override;
  /// Keeps the gem label on the stored balance, whatever changes it.
  void Update() override;
  /// Bound to the skin buttons: buys skin `numberSkin` when it is not owned (the
  /// purchase does not choose it), otherwise chooses it. Other numbers do nothing.
  void BuySkin(int numberSkin);

  sf::audio::AudioSource* _audioSource = nullptr;
  sf::SoundRef _succesBuy;
  sf::SoundRef _errorBuy;
  std::vector<sf::GameObject*> prize;      ///< price tags, entry n-1 for skin n
  std::vector<int> prizeGem;               ///< gem prices, entry n-1 for skin n
  std::vector<sf::GameObject*> ChooseSkin; ///< selection marks, entry 0 the default skin
  sf::Label* _gemText = nullptr;
  sf::SpriteRef _choose;
  sf::SpriteRef _nochoose;

  static constexpr int kSkins = 5;

  static bool def;  ///< the default skin is chosen
  static bool sk1;
  static bool sk2;
  static bool sk3;
  static bool sk4;
  static bool sk5;

  /// The chosen skin: 0 for the default one, n for skin n.
  static int Chosen();
  /// Skin n's flag (n in 1..5).
  static bool& Flag(int n);

 private:
  void ShowMarks();
  void ShowGems();
  void Play(const sf::SoundRef& clip);

  ShownNumber gemsShown_;
};

}  // namespace game

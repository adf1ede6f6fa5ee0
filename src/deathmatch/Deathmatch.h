#pragma once

#include <string>

#include "game/ShownNumber.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The deathmatch lobby: shows the balances, the trophies and the league (badge, name
/// in its colour, trophy range), pays each league's gem reward the first time it finds
/// the player there, tells the next league's reward on request, and carries the rain
/// and bot difficulty toggles whose flags the arena reads.
class Deathmatch : public sf::Component {
  SF_COMPONENT(Deathmatch)
  static void Describe(sf::TypeBuilder<Deathmatch>& t);

  void Start() override;
  /// Keeps the balance and trophy labels on the stored values, whatever changes them.
  void Update() override;
  void ShowInfo();
  void Rain();
  void ChangeDifficult();

  sf::Label* _trophyText = nullptr;
  sf::Label* _coinsText = nullptr;
  sf::Label* _leagueText = nullptr;
  sf::Label* _leagueToNext = nullptr;
  sf::Label* _gemText = nullptr;
  sf::GameObject* LeagueButton = nullptr;
  sf::GameObject* RainButton = nullptr;
  sf::GameObject* ChangeButton = nullptr;  ///< with a child label: "Medium" or "Hard"
  sf::GameObject* _textInfo = nullptr;
  sf::Color colorB;   ///< Bronze
  sf::Color colorG;   ///< Golden
  sf::Color colorC;   ///< Crystal
  sf::Color colorCh;  ///< Champion
  sf::Color colorE;   ///< both Emerald leagues
  bool _onceShow = false;  ///< a next-reward message is on screen
  sf::SpriteRef _bronzeLeague;
  sf::SpriteRef _goldenLeague;
  sf::SpriteRef _crystalLeague;
  sf::SpriteRef _championLeague;
  sf::SpriteRef _emeraldLeague;
  sf::SpriteRef unlock;
  sf::SpriteRef nounlock;
  std::string _nextGemssReward;  ///< the next league's reward, as text
  int _gemReward = 0;            ///< the reward of the current league

  /// Shown by ShowInfo in the top league, which has no next reward.
  static constexpr const char* kTopLeagueText = "Top league reached!";
  /// How long the next-reward message stays, in seconds of game time.
  static constexpr float kInfoSeconds = 2.5f;

  static bool RainModePvp;       ///< rain showers in the arena
  static bool DifficultPvpHard;  ///< the bot plays hard

 private:
  sf::Routine _showInfo();
  void ShowBalances();
  void ShowRainToggle();
  void ShowDifficultyToggle();

  bool topLeague_ = false;  ///< the stored league was the top one when the lobby started
  ShownNumber coinsShown_;
  ShownNumber trophiesShown_;
  ShownNumber gemsShown_;
};

}  // namespace game

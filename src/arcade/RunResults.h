#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

class Player;

/// The numbers of one arcade run on the end panels: when the level is won or lost it
/// writes the food caught, the game time played, the coins the run earned and the best
/// count so far into the panels' labels, and names on the lose panel what hurt the
/// hero. The best count is kept in the store under "Best" followed by the scene's name
/// ("BestArcade1"), a record only: nothing is paid or unlocked by it.
class RunResults : public sf::Component {
  SF_COMPONENT(RunResults)
  static void Describe(sf::TypeBuilder<RunResults>& t);

  void Start() override;
  void Update() override;

  Player* _hero = nullptr;
  sf::Label* _winStats = nullptr;
  sf::Label* _loseStats = nullptr;
  sf::Label* _loseReason = nullptr;

  float playTime = 0.0f;  ///< Game seconds played so far (run time).
  bool shown = false;     ///< The end panel's numbers are written (run time).

  /// "1:07" for 67 seconds.
  static std::string Clock(float seconds);

 private:
  void Show(bool won);
  int coinsAtStart_ = 0;
};

}  // namespace game

#pragma once

#include "game/ShownNumber.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// Shows the bot's match score on the play panel, checked every frame.
class EnemyScoreText : public sf::Component {
  SF_COMPONENT(EnemyScoreText)
  static void Describe(sf::TypeBuilder<EnemyScoreText>& t);

  void Update() override;

  sf::Label* _text = nullptr;

 private:
  ShownNumber shown_;
};

}  // namespace game

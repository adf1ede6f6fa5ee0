#include "deathmatch/EnemyScoreText.h"

#include <string>

#include "deathmatch/EnemyPvp.h"

namespace game {

void EnemyScoreText::Describe(sf::TypeBuilder<EnemyScoreText>& t) { t.Field("_text", &EnemyScoreText::_text); }

void EnemyScoreText::Update() {
  if (_text) _text->text = std::to_string(EnemyPvp::_scoreCountEnemy);
}

}  // namespace game

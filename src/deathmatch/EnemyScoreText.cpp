/*
 * Passes the bot's static score to the label on each update, needing no bot reference.
 */
#include "deathmatch/EnemyScoreText.h"


#include "deathmatch/EnemyPvp.h"

namespace game {

void EnemyScoreText::Describe(sf::TypeBuilder<EnemyScoreText>& t) { t.Field("_text", &EnemyScoreText::_text); }

void EnemyScoreText::Update() {
  shown_.Show(_text, EnemyPvp::_scoreCountEnemy);
}

}  // namespace game

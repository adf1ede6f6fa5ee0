#include "cosmetics/EnemyPanel.h"

namespace game {

bool EnemyPanel::GreenSkin = false;
bool EnemyPanel::RedSkin = false;
bool EnemyPanel::BlueSkin = false;
bool EnemyPanel::OrangeSkin = false;

void EnemyPanel::Describe(sf::TypeBuilder<EnemyPanel>&) {}

}  // namespace game

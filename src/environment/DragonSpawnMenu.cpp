/*
 * Redraws the template at the top of each step, so consecutive flights can differ.
 */
#include "environment/DragonSpawnMenu.h"

#include "platform/core/Random.h"

namespace game {

void DragonSpawnMenu::Describe(sf::TypeBuilder<DragonSpawnMenu>& t) { DescribeSpawner(t); }

// The integer range leaves out its upper end: 1 picks _dragon1, 2 picks _dragon2.
void DragonSpawnMenu::ChooseForFlight() { _dragon = sf::random::Range(1, 3) == 1 ? _dragon1 : _dragon2; }

}  // namespace game

/*
 * Ties the shared shower cycle to the arena's rain flag, which must be set before Start reads it.
 */
#include "environment/RainPvp.h"

#include "deathmatch/Deathmatch.h"

namespace game {

void RainPvp::Describe(sf::TypeBuilder<RainPvp>& t) { DescribeShowers(t); }

bool RainPvp::Wanted() const { return Deathmatch::RainModePvp; }

}  // namespace game

/*
 * Ties the shared shower cycle to the arcade's rain flag, which must be set before Start reads it.
 */
#include "environment/Rain.h"

#include "arcade/ArcadeChoose.h"

namespace game {

void Rain::Describe(sf::TypeBuilder<Rain>& t) { DescribeShowers(t); }

bool Rain::Wanted() const { return ArcadeChoose::RainMode; }

}  // namespace game

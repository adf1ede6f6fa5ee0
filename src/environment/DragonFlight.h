#pragma once

#include "platform/core/Component.h"

namespace game {

/// One dragon flight: makes `dragon` at the spawner's x and a random height in
/// [minY, maxY], unturned, and removes it 10 s later.
void LaunchDragon(sf::Component& spawner, sf::TemplateRef dragon, float minY, float maxY);

}  // namespace game

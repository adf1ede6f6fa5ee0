#pragma once

#include <string>

#include "platform/core/EngineWorld.h"

namespace sf::test {

/// Registers what the showcase needs and loads assets/scenes/Showcase.json into
/// `world` (sprites checked against assets/sprites). False with `error` when it
/// does not load.
bool LoadShowcase(EngineWorld& world, std::string& error);

}  // namespace sf::test

#pragma once

#include <string>

namespace sf {
class World;
}

namespace sf::app {

/// Puts the game's autopilot for the current scene (the first of AutopilotRegistry that
/// plays it) on a new object named after its type. When the type describes a bool
/// field "quitWhenDone", it is set to `quitWhenDone`. False with `error` when the game
/// registers no autopilot, or none that plays this scene.
bool AttachAutopilot(World& world, bool quitWhenDone, std::string& error);
/// Destroys every object that carries a registered autopilot; returns how many.
int DetachAutopilot(World& world);

/// Adds the scenario command `autopilot on|off`.
void AddAutopilotCommand();

}  // namespace sf::app

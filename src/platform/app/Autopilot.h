#pragma once

#include <string>

namespace sf {
class World;
}

namespace sf::app {

/// Puts the game's autopilot for the current scene (the first of AutopilotRegistry that
/// plays it) on a new object named after its type. When the type describes a bool
/// field "quitWhenDone", it is set to `quitWhenDone`; a `style` other than "" goes into
/// its string field "style". False with `error` when the game registers no autopilot,
/// none that plays this scene, or the one that does has no such style.
bool AttachAutopilot(World& world, bool quitWhenDone, std::string& error, const std::string& style = "");
/// Destroys every object that carries a registered autopilot; returns how many.
int DetachAutopilot(World& world);

/// Adds the scenario command `autopilot on [STYLE]|off`.
void AddAutopilotCommand();

}  // namespace sf::app

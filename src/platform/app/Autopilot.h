#pragma once

#include <string>

namespace sf {
class World;
}

namespace sf::app {

/// The type name a game registers for a component that plays its levels by itself.
/// The app knows nothing of how it plays; it only attaches it.
inline constexpr const char* kAutopilotType = "Autopilot";

/// Makes a new object "Autopilot" in `world` carrying the game's registered
/// "Autopilot" component. When the type describes a bool field "quitWhenDone", it is
/// set to `quitWhenDone`. False with `error` when the game registers no such type.
bool AttachAutopilot(World& world, bool quitWhenDone, std::string& error);
/// Destroys every object that carries the autopilot component; returns how many.
int DetachAutopilot(World& world);

/// Adds the scenario command `autopilot on|off`.
void AddAutopilotCommand();

}  // namespace sf::app

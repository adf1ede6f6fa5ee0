#pragma once

namespace sf::app {

/// Adds the sound and animation checks to the scenario runner: `expect sound CLIP`,
/// `expect playing PATH BOOL` and `expect anim PATH PARAM OP VALUE`.
void AddMediaCommands();

}  // namespace sf::app

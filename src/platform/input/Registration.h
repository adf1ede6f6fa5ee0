#pragma once

namespace sf::input {

/// Registers the on-screen Joystick with the component registry (idempotent).
void RegisterComponents();

}  // namespace sf::input

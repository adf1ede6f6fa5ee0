#pragma once

namespace sf {
class World;
}

namespace sf::input {

class InputSystem;

/// The world's input system, added (with the UI system, which it presses buttons of)
/// when it has none; the one way to install it.
InputSystem& Install(World& world);

/// Registers the on-screen Joystick with the component registry (idempotent).
void RegisterComponents();

}  // namespace sf::input

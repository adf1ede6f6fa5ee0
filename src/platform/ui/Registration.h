#pragma once

namespace sf {
class World;
}

namespace sf::ui {

class UiSystem;

/// The world's UI system, added when it has none; the one way to install it.
UiSystem& Install(World& world);

/// Registers UiRect, Label, Image, Slider, Panel and Button with the component
/// registry (idempotent). The on-screen Joystick is registered by the input module
/// (sf::input::RegisterComponents).
void RegisterComponents();

}  // namespace sf::ui

#pragma once

namespace sf::ui {

/// Registers UiRect, Label, Image, Slider, Panel and Button with the component
/// registry (idempotent). The on-screen Joystick is registered by the input module
/// (sf::input::RegisterComponents).
void RegisterComponents();

}  // namespace sf::ui

#pragma once

namespace sf::app::showcase {

/// Registers the showcase scene's own components (ShowcaseMover, ShowcaseControls)
/// with the component registry (idempotent). Call before the scene files are checked.
void RegisterComponents();

}  // namespace sf::app::showcase

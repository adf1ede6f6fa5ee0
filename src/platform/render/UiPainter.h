#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/ui/UiRect.h"

namespace sf::render {

/// Draws the widgets of one UI object into its laid-out rectangle, back to front:
/// panel backdrop, image, slider, joystick, label. A held button tints the image
/// and the label with its pressedTint. Disabled widgets are skipped.
void PaintWidgets(const GameObject& object, const ScreenRect& rect, Canvas& canvas);

/// The label's outline width in virtual pixels for a font size.
float OutlineWidth(float fontSize);

}  // namespace sf::render

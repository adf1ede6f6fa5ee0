#pragma once

#include <vector>

namespace sf {
class Button;
class GameObject;
class World;
}  // namespace sf

namespace sf::ui {

/// A move of the keyboard and gamepad focus: by direction on the screen, or to the
/// next / previous button in screen order (Tab, Shift+Tab).
enum class NavMove { Up, Down, Left, Right, Next, Previous };

/// The buttons a keyboard or gamepad can reach now: every button that can take a
/// press (CanTakePress), has a UiRect and draws something (an Image, or a Label with
/// text, on itself or a shown child), in screen order: rows from the top, each row
/// from the left. Two buttons share a row when their centres are less than half the
/// smaller one's height apart vertically.
std::vector<Button*> FocusableButtons(const World& world);
/// The same among `candidates` (buttons in the world's object order, any of them out
/// of reach), against the modal panels shown (ShownModals).
std::vector<Button*> FocusableButtons(const std::vector<Button*>& candidates,
                                      const std::vector<const GameObject*>& modals);

/// Where `move` takes the focus from `from` among `buttons` (in screen order).
/// Directions pick the nearest button whose centre lies that way, counting sideways
/// distance three times: first among the buttons in line (overlapping this one's row
/// or column), then within 45 degrees, then past this one's edge that way, then
/// anywhere that way; with none that way the focus stays. Next and Previous walk the
/// screen order and wrap. With `from` not among them, the first button (or null).
Button* StepFocus(const std::vector<Button*>& buttons, const Button* from, NavMove move);

}  // namespace sf::ui

#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace sf {
class Button;
class GameObject;
class World;
}  // namespace sf

namespace sf::ui {

/// Where an object sits in the UI drawing order: one (order, place) step per object
/// from its root down to it. Parents draw before their children; siblings by
/// UiRect::order, then by their place among the parent's children (roots: creation).
/// A larger key draws later, on top, and takes presses first.
using DrawKey = std::vector<std::pair<int, std::uint64_t>>;
DrawKey DrawKeyOf(const GameObject& object);

/// Whether `object` is `ancestor` itself or below it.
bool IsWithin(const GameObject& object, const GameObject& ancestor);

/// A shown modal Panel drawn above `object` (and not containing it) blocks it: the
/// first such panel, or null.
const GameObject* CoveringModal(const GameObject& object);
inline bool CoveredByModal(const GameObject& object) { return CoveringModal(object) != nullptr; }
/// The shown modal panels of a world, in creation order: asking CoveringModal of many
/// objects against one list is the same as asking each against the whole world.
std::vector<const GameObject*> ShownModals(const World& world);
const GameObject* CoveringModal(const GameObject& object, const std::vector<const GameObject*>& modals);

/// A button takes presses only while its component is enabled, its object is live and
/// active in the hierarchy, it is interactable and no shown modal panel lies above it.
bool CanTakePress(const Button& button);
/// The same, against the world's ShownModals.
bool CanTakePress(const Button& button, const std::vector<const GameObject*>& modals);

/// The topmost button that can take a press and that `match` accepts, or null
/// (key and gamepad shortcuts).
Button* TopmostButton(const World& world, const std::function<bool(const Button&)>& match);

/// The topmost button whose UiRect contains `point` (virtual pixels) and that can take
/// a press, or null.
Button* ButtonAt(const World& world, Vec2 point);

}  // namespace sf::ui

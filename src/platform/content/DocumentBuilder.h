#pragma once

#include <vector>

#include "platform/content/Document.h"

namespace sf {
class GameObject;
class World;
}  // namespace sf

namespace sf::content {

/// Makes a checked document's objects in `world`: objects with their parents, then
/// components with their fields, then references across the file, then active
/// flags. Nothing is woken (World::LoadSceneNow and World::Instantiate do that).
/// Returns the root objects in file order. Cannot fail.
std::vector<GameObject*> BuildDocument(World& world, const PreparedDocument& document);

}  // namespace sf::content

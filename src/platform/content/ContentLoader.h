#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Document.h"
#include "platform/content/LayerTable.h"

namespace sf {
class Template;
class World;
}  // namespace sf

/// Scene and template files (docs/content-format.md) loaded into a World.
///
/// Call the registration functions after every component class is registered with
/// the ComponentRegistry, since files are checked against it. A scene is checked in
/// full (its prepare step) before World::LoadSceneNow destroys anything, so a broken
/// file leaves the running scene as it was.
namespace sf::content {

/// Registers every assets/templates/<Name>.json into world.Templates() and every
/// assets/scenes/<Name>.json into world.Scenes(), in the order of
/// assets/config/scenes.json (unlisted scenes follow alphabetically), then checks them
/// all. Returns false when any file is broken, with one line per broken file in
/// `error`; the rest are registered all the same, and a broken scene refuses to load
/// with the same message. Sprite and sound references are checked against
/// assets/sprites/<name>.svg and assets/sounds/<name>.json.
bool RegisterAssets(World& world, const std::filesystem::path& assetsDir, const LayerTable& layers,
                    std::string& error);

/// Registers scene `name` made from `file`, read and checked again at every load.
void RegisterSceneFile(World& world, std::string name, std::filesystem::path file,
                       std::shared_ptr<const LoadOptions> options);
/// Registers scene `name` made from JSON text (tests and tools); `origin` stands for
/// the file in messages (default "<name>.json").
void RegisterSceneText(World& world, std::string name, std::string json, const LoadOptions& options = {},
                       std::string origin = {});
/// Registers template `name` from JSON text, replacing one of that name. It is checked
/// on first use, so templates naming each other may be registered in any order.
const Template& RegisterTemplateText(World& world, std::string name, std::string json,
                                     const LoadOptions& options = {}, std::string origin = {});

/// Reads and checks a scene's text without registering it or touching the world.
bool CheckSceneText(World& world, std::string_view json, const std::string& origin, const LoadOptions& options,
                    std::string& error);
/// Checks a template and every template it names, directly or not (cycles are fine).
bool CheckTemplate(World& world, const Template& t, std::string& error);

/// Reads assets/config/scenes.json, {"format": 1, "scenes": ["Name", ...]}: the build
/// order's head (the first is the scene a fresh start loads).
bool ReadSceneOrder(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error);

}  // namespace sf::content

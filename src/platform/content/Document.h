#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/LayerTable.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace sf {
class Template;
class TemplateRegistry;
}  // namespace sf

namespace sf::content {

/// What scene and template files are checked against, besides the world's registries.
struct LoadOptions {
  LayerTable layers;                 ///< The layer names objects may use.
  std::filesystem::path spriteDir;   ///< assets/sprites; empty: any sprite name is accepted.
  std::filesystem::path soundDir;    ///< assets/sounds; empty: any sound name is accepted.
  std::filesystem::path assetsDir;   ///< the assets folder, for string fields that name a file
                                     ///< of it (FieldInfo::assetFolder); empty: not checked.
};

/// An object of the same document, by its place in PreparedDocument::objects.
struct ObjectIndex {
  int index = -1;
};

/// One checked value: null (an empty reference), a plain value, an object of the
/// document, or a name (string fields, templates, sprites, sounds).
using PreparedItem = std::variant<std::monostate, bool, int, float, std::string, Vec2, Color, ObjectIndex, LayerMask>;

/// A checked field: a scalar holds exactly one item, a list any number.
struct PreparedField {
  const FieldInfo* field = nullptr;  ///< Owned by the ComponentRegistry.
  std::vector<PreparedItem> items;
};

struct PreparedComponent {
  const TypeInfo* type = nullptr;  ///< Owned by the ComponentRegistry.
  std::vector<PreparedField> fields;
};

struct PreparedObject {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Vec3 position;  ///< Local to the parent.
  bool turned = false;
  float angle = 0.0f;  ///< Roll in degrees.
  bool active = true;
  int parent = -1;  ///< Index of the parent object, or -1 for a root.
  std::vector<PreparedComponent> components;
};

/// A template named by a field, with where the field is (for messages).
struct TemplateUse {
  std::string name;
  std::string where;  ///< `object "A/B": component C: field "f"`.
};

/// A scene or template file, read and checked: building it cannot fail.
struct PreparedDocument {
  std::string origin;                   ///< The file (or what stands for it) in messages.
  std::vector<PreparedObject> objects;  ///< Parents before their children, in file order.
  std::vector<TemplateUse> templates;   ///< Every template reference, in file order.
};

/// What a document is checked against while it is read.
struct ReadContext {
  const LoadOptions* options = nullptr;
  const TemplateRegistry* templates = nullptr;
  /// Asked about every template a field names, once found in the registry; false
  /// with a reason refuses the file. Empty: existence is enough (templates among
  /// themselves, so that templates may refer to each other in a cycle).
  std::function<bool(const Template&, std::string& why)> templateUsable;
};

/// Reads a scene document {"format": 1, "objects": [...]}. False with one message
/// "<origin>: object "<path>": component <Type>: field "<f>": <problem>" on any fault.
bool ReadSceneDocument(std::string_view text, const std::string& origin, const ReadContext& context,
                       PreparedDocument& out, std::string& error);
/// Reads a template document {"format": 1, "object": {...}} (one root object).
bool ReadTemplateDocument(std::string_view text, const std::string& origin, const ReadContext& context,
                          PreparedDocument& out, std::string& error);

}  // namespace sf::content

#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/Document.h"

namespace sf::content {

/// What reading one field found besides its items.
struct FieldRefs {
  std::vector<std::pair<std::size_t, std::string>> objects;  ///< (item, id) of each "#id".
  std::vector<std::string> templates;                        ///< Each template named.
};

/// Checks one JSON value against a described field and turns it into items. Object
/// references are left as ObjectIndex{-1} with their ids in `refs` (the caller knows
/// the document's ids); templates, sprites and sounds are checked here. False with
/// the problem alone (no file or field name) in `error`.
bool ReadField(const nlohmann::json& value, const FieldInfo& field, const ReadContext& context, PreparedField& out,
               FieldRefs& refs, std::string& error);

/// Reads [x, y] or [x, y, z]; z stays as given when the value has two numbers.
bool ReadPosition(const nlohmann::json& value, Vec3& out, std::string& error);

}  // namespace sf::content

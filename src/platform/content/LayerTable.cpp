/*
 * Builds a table of up to 32 named layers from JSON text, with the collision rules held as one
 * 32-bit mask per layer: bit b of mask a says whether a and b collide. Load reads the file and
 * passes its text to Parse, which checks the fields, adds the names and then applies the
 * "noCollision" pairs. The names must go in first, because the pairs are resolved through them.
 * SetLayersCollide keeps the masks symmetric, so a query needs to look at one side only.
 */
#include "platform/content/LayerTable.h"

#include <nlohmann/json.hpp>

#include "platform/content/JsonText.h"

namespace sf::content {
namespace {

bool InRange(int index) { return index >= 0 && index < LayerTable::kLayerCount; }

// The shift is done on an unsigned 32-bit value so that index 31 is well defined; an index of 32
// or more would not be, so callers check the range first or pass an index found by Index.
std::uint32_t Bit(int index) { return std::uint32_t{1} << static_cast<unsigned>(index); }

// Clears the collision bits for each listed pair. It may fail after applying earlier pairs, which
// does no harm because Parse then drops the whole table. A pair may name one layer twice, which
// stops that layer colliding with itself.
bool ReadPairs(const nlohmann::json& pairs, LayerTable& table, std::string& error) {
  if (!pairs.is_array()) {
    error = "field \"noCollision\": expected a list of [layer, layer] pairs, got " + Quote(pairs);
    return false;
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const nlohmann::json& pair = pairs[i];
    const std::string where = "field \"noCollision\": item " + std::to_string(i) + ": ";
    // The size test has to come before pair[0] and pair[1], since indexing a const JSON array past
    // its end is undefined.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      error = where + "expected a pair of layer names, got " + Quote(pair);
      return false;
    }
    int index[2];
    for (int k = 0; k < 2; ++k) {
      index[k] = table.Index(pair[static_cast<std::size_t>(k)].get<std::string>());
      if (index[k] < 0) {
        error = where + "unknown layer " + Quote(pair[static_cast<std::size_t>(k)]);
        return false;
      }
    }
    table.SetLayersCollide(index[0], index[1], false);
  }
  return true;
}

}  // namespace

LayerTable::LayerTable() {
  names_[0] = "Default";
  collides_.fill(~std::uint32_t{0});
}

std::optional<LayerTable> LayerTable::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text, error)) return std::nullopt;
  return Parse(text, file.string(), error);
}

std::optional<LayerTable> LayerTable::Parse(std::string_view text, const std::string& origin, std::string& error) {
  nlohmann::json document;
  if (!ParseJson(text, origin, document, error)) return std::nullopt;
  // Collects messages that do not yet name their source; each use below puts `origin` in front.
  std::string why;
  if (!CheckFormat(document, why)) {
    error = origin + ": " + why;
    return std::nullopt;
  }
  // Refusing unknown fields turns a misspelt "noCollision" into an error instead of pairs that
  // quietly go on colliding.
  for (const auto& [key, value] : document.items()) {
    if (key != "format" && key != "layers" && key != "noCollision") {
      error = origin + ": unknown field " + Quote(nlohmann::json(key)) + " (expected \"layers\" and \"noCollision\")";
      return std::nullopt;
    }
  }
  const auto layers = document.find("layers");
  if (layers == document.end() || !layers->is_object()) {
    error = origin + ": field \"layers\": expected an object of name: index";
    return std::nullopt;
  }
  LayerTable table;
  // The constructor has already named index 0 "Default", and Add refuses an index in use. Clearing
  // it lets the file name index 0 itself; if the file does not, that layer stays unnamed.
  table.names_[0].clear();
  for (const auto& [name, index] : layers->items()) {
    if (!index.is_number_integer()) {
      error = origin + ": layer \"" + name + "\": expected an index 0..31, got " + Quote(index);
      return std::nullopt;
    }
    // Checked as long long before narrowing to int: 4294967296 cut to 32 bits would become 0 and
    // pass as a valid index.
    const long long value = index.get<long long>();
    if (value < 0 || value >= kLayerCount) {
      error = origin + ": layer \"" + name + "\": index " + std::to_string(value) + " is outside 0..31";
      return std::nullopt;
    }
    if (!table.Add(name, static_cast<int>(value), why)) {
      error = origin + ": layer \"" + name + "\": " + why;
      return std::nullopt;
    }
  }
  // The field is optional; without it every pair keeps colliding.
  if (const auto pairs = document.find("noCollision"); pairs != document.end() && !ReadPairs(*pairs, table, why)) {
    error = origin + ": " + why;
    return std::nullopt;
  }
  return table;
}

// All checks run before the one write, so a failed call leaves the table as it was.
bool LayerTable::Add(std::string name, int index, std::string& error) {
  if (!InRange(index)) {
    error = "index " + std::to_string(index) + " is outside 0..31";
    return false;
  }
  if (name.empty()) {
    error = "a layer needs a name";
    return false;
  }
  if (!names_[static_cast<std::size_t>(index)].empty()) {
    error = "index " + std::to_string(index) + " is already layer \"" + names_[static_cast<std::size_t>(index)] + "\"";
    return false;
  }
  if (const int other = Index(name); other >= 0) {
    error = "the name is already used by index " + std::to_string(other);
    return false;
  }
  names_[static_cast<std::size_t>(index)] = std::move(name);
  return true;
}

void LayerTable::SetLayersCollide(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) return;
  // Both directions change together. For a = 1 and b = 3, bit 3 changes in mask 1 and bit 1 in
  // mask 3; when a equals b, both references are the same mask and the second step changes
  // nothing.
  auto& maskA = collides_[static_cast<std::size_t>(a)];
  auto& maskB = collides_[static_cast<std::size_t>(b)];
  if (collide) {
    maskA |= Bit(b);
    maskB |= Bit(a);
  } else {
    maskA &= ~Bit(b);
    maskB &= ~Bit(a);
  }
}

int LayerTable::Index(std::string_view name) const {
  // Unnamed slots hold empty strings, so without this test an empty name would match the first
  // free slot.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string_view LayerTable::Name(int index) const {
  // The view points into the table's own string, so it must not outlive the table or a change to
  // that name.
  return InRange(index) ? std::string_view(names_[static_cast<std::size_t>(index)]) : std::string_view();
}

// Layers 1 and 3 give binary 1010, which is 10. An empty list gives a mask of 0, not nullopt, and
// a repeated name changes nothing.
std::optional<std::uint32_t> LayerTable::MaskOf(const std::vector<std::string>& names, std::string* error) const {
  std::uint32_t mask = 0;
  for (const std::string& name : names) {
    const int index = Index(name);
    if (index < 0) {
      if (error) *error = "unknown layer \"" + name + "\"";
      return std::nullopt;
    }
    mask |= Bit(index);
  }
  return mask;
}

bool LayerTable::Collide(int a, int b) const {
  return InRange(a) && InRange(b) && (collides_[static_cast<std::size_t>(a)] & Bit(b)) != 0;
}

std::uint32_t LayerTable::CollisionMask(int layer) const {
  return InRange(layer) ? collides_[static_cast<std::size_t>(layer)] : 0;
}

// Starting b at a visits each unordered pair once, 528 in all, including a layer paired with
// itself.
std::vector<std::pair<int, int>> LayerTable::NonCollidingPairs() const {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b)
      if (!Collide(a, b)) pairs.emplace_back(a, b);
  return pairs;
}

std::vector<std::pair<int, std::string>> LayerTable::Layers() const {
  std::vector<std::pair<int, std::string>> layers;
  for (int i = 0; i < kLayerCount; ++i)
    if (!names_[static_cast<std::size_t>(i)].empty()) layers.emplace_back(i, names_[static_cast<std::size_t>(i)]);
  return layers;
}

}  // namespace sf::content

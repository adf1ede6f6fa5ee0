/*
 * Turns one JSON value into the typed items of a PreparedField, guided by the field's description.
 * ReadField treats the value as a single item or as a list and sends each item through ReadItem,
 * which converts by type first and then applies the field's own checks to the result. Object ids
 * and template names found on the way are collected in FieldRefs. A failure comes back as false
 * with a message, and the outputs may then be partly filled. ReadPosition stands apart from this
 * path and shares only the number reader with it.
 */
#include "platform/content/FieldReader.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/content/JsonText.h"
#include "platform/core/FileNames.h"
#include "platform/core/Template.h"

namespace sf::content {
namespace {

constexpr std::string_view kTemplatePrefix = "@template:";
constexpr std::string_view kSpritePrefix = "@sprite:";
constexpr std::string_view kSoundPrefix = "@sound:";

// No position, size, speed or time of the game comes near this; a value past it
// (1e30 fits a float) only overflows to infinity in the physics or a sum.
constexpr double kMaxFieldMagnitude = 1e6;

// The tests run on the double, before the cast, because converting a double beyond float's range
// is undefined. `out` is written only on success. Whole numbers are accepted too, since is_number
// covers both kinds.
bool ReadFloat(const nlohmann::json& value, float& out, std::string& error) {
  if (!value.is_number()) {
    error = "expected a number, got " + Quote(value);
    return false;
  }
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    error = Quote(value) + " is outside the float range";
    return false;
  }
  // 1e39 has already failed the range test above; 1e30 passes that one and is stopped here.
  // Exactly 1000000 is still accepted.
  if (std::fabs(d) > kMaxFieldMagnitude) {
    error = Quote(value) + " is larger than any value a scene needs (at most 1000000 either way)";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// The parser stores non-negative integers as unsigned, negative ones as signed, and anything with
// a fraction or exponent as double, so each form has its own branch. The unsigned branch must come
// first, because is_number_integer is true for unsigned values as well: 18446744073709551615 read
// as a long long would become -1 and pass the range test.
bool ReadInt(const nlohmann::json& value, int& out, std::string& error) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  if (value.is_number_unsigned()) {
    if (value.get<unsigned long long>() > static_cast<unsigned long long>(kMax)) {
      error = Quote(value) + " is outside the 32-bit integer range";
      return false;
    }
    out = static_cast<int>(value.get<unsigned long long>());
    return true;
  }
  if (value.is_number_integer()) {
    const long long v = value.get<long long>();
    if (v < kMin || v > kMax) {
      error = Quote(value) + " is outside the 32-bit integer range";
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  // Whole values written as floats are accepted, so 3.0 gives 3 and 2e3 gives 2000, while 2.5 is
  // refused. Both int limits are exact in a double, so the range test is precise and has to
  // precede the cast, which is undefined outside it.
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::trunc(d) != d) {
      error = "expected a whole number, got " + Quote(value);
      return false;
    }
    if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax)) {
      error = Quote(value) + " is outside the 32-bit integer range";
      return false;
    }
    out = static_cast<int>(d);
    return true;
  }
  error = "expected an integer, got " + Quote(value);
  return false;
}

bool ReadVec2(const nlohmann::json& value, Vec2& out, std::string& error) {
  // The kind of both elements is tested up front so that the message quotes the whole pair. After
  // that ReadFloat can fail only on the size of a number, and when y fails, x has already been
  // written.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    error = "expected [x, y], got " + Quote(value);
    return false;
  }
  return ReadFloat(value[0], out.x, error) && ReadFloat(value[1], out.y, error);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Seven characters hold three channels and nine hold four; without the last pair alpha keeps its
// initial 1. For example "#ff8000" gives 1, 128/255 (about 0.502), 0 and 1. `out` is untouched
// when the text is refused.
bool ReadHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    // HexDigit returns -1 for any other character, so both digits have to be tested before they
    // are combined.
    if (hi < 0 || lo < 0) return false;
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

// Accepts a hex string or an array of three or four numbers. The array is collected in `channel`
// first, so a bad third number does not leave `out` half changed, and a missing alpha is 1.
bool ReadColor(const nlohmann::json& value, Color& out, std::string& error) {
  if (value.is_string()) {
    if (ReadHexColor(value.get<std::string>(), out)) return true;
    error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Quote(value);
    return false;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    error = "expected a colour [r, g, b] or [r, g, b, a] in 0..1, got " + Quote(value);
    return false;
  }
  float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!ReadFloat(value[i], channel[i], error)) return false;
    if (channel[i] < 0.0f || channel[i] > 1.0f) {
      error = "colour channel " + Quote(value[i]) + " is outside 0..1";
      return false;
    }
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

// A reference string "<prefix><name>"; false when the value is not one.
bool ReadRefName(const nlohmann::json& value, std::string_view prefix, std::string_view expected, std::string& name,
                 std::string& error) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // The comparison is strict, so a bare prefix without a name is refused. ReadField depends on
    // this: it takes an empty object id to mean that the item holds no object reference.
    if (text.size() > prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix) {
      name = text.substr(prefix.size());
      return true;
    }
  }
  error = "expected " + std::string(expected) + " or null, got " + Quote(value);
  return false;
}

// A name of a file under `dir` (no folder: any safe name is accepted): false with the
// rule it broke, or the file it looked for.
bool CheckAssetName(const std::string& name, std::string_view kind, const std::filesystem::path& dir,
                    std::string_view extension, std::string& error) {
  // The asset folders are flat and their readers take plain names only, so a name that
  // passed here with a subfolder would be refused later, when the sprite is drawn.
  if (!IsSafeAssetName(name) || !files::IsPlainName(name)) {
    // Say which rule it broke: a step out of the folder, or a character.
    bool badPart = name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos;
    // Looks at each part between slashes for "." or ".."; empty parts were found above. With
    // "a/../b" it stops at the second part. The result only picks the wording, as the name is
    // refused either way.
    for (std::size_t start = 0; !badPart && start <= name.size();) {
      const std::size_t slash = name.find('/', start);
      const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      badPart = part == "." || part == "..";
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    error = badPart ? std::string(kind) + " name \"" + name +
                          "\" may not leave its folder or have empty parts (no \"..\", \".\" or \"//\")"
                    : std::string(kind) + " name \"" + name +
                          "\" may hold only letters, digits, '_' and '-' (at most 64)";
    return false;
  }
  if (dir.empty()) return true;
  std::error_code ec;
  const std::filesystem::path file = dir / (name + std::string(extension));
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "missing " + std::string(kind) + " \"" + name + "\" (no " + file.string() + ")";
    return false;
  }
  // is_regular_file follows links, so a link to a file elsewhere gets past the test above and is
  // refused only here.
  if (const std::string real = files::OutsideItsFolder(file); !real.empty()) {
    error = std::string(kind) + " \"" + name + "\" is a link to " + real + ", outside its folder";
    return false;
  }
  return true;
}

bool ReadAssetName(const nlohmann::json& value, std::string_view prefix, const char* kind,
                   const std::filesystem::path& dir, const char* extension, std::string& name, std::string& error) {
  const std::string expected = "a " + std::string(kind) + " reference \"" + std::string(prefix) + "name\"";
  if (!ReadRefName(value, prefix, expected, name, error)) return false;
  return CheckAssetName(name, kind, dir, extension, error);
}

// The field's own checks of a plain value read from a file (FieldInfo::check and
// FieldInfo::assetFolder).
bool CheckPlainItem(const PreparedItem& item, const FieldInfo& field, const ReadContext& context, std::string& error) {
  // The check works on a Value, so the item is copied over by its held type. Vectors, colours,
  // masks, object references and null references leave through the last branch unchecked.
  // Template, sprite and sound names are held as strings and therefore do reach the check.
  if (field.check) {
    Value value;
    if (const bool* b = std::get_if<bool>(&item)) value = *b;
    else if (const int* i = std::get_if<int>(&item)) value = *i;
    else if (const float* f = std::get_if<float>(&item)) value = *f;
    else if (const std::string* s = std::get_if<std::string>(&item)) value = *s;
    else return true;
    const std::string problem = field.check(value);
    if (!problem.empty()) {
      error = problem;
      return false;
    }
  }
  const std::string* name = std::get_if<std::string>(&item);
  // An empty name, or a context without an assets folder, ends here before the characters of the
  // name are looked at.
  if (field.assetFolder.empty() || !name || name->empty() || context.options->assetsDir.empty()) return true;
  return CheckAssetName(*name, "file", context.options->assetsDir / field.assetFolder, field.assetExtension, error);
}

// Works in two stages: the first switch handles plain types, for which null is an error, and the
// types it does not handle fall through to the reference stage, where null is allowed. `objectId`
// is set only for object and component references, and `refs` gains an entry only for templates.
bool ReadItemValue(const nlohmann::json& value, const FieldInfo& field, const ReadContext& context, PreparedItem& out,
                   std::string& objectId, FieldRefs& refs, std::string& error) {
  switch (field.type) {
    case FieldType::Bool:
      if (!value.is_boolean()) {
        error = "expected true or false, got " + Quote(value);
        return false;
      }
      out = value.get<bool>();
      return true;
    case FieldType::Int: {
      int i = 0;
      if (!ReadInt(value, i, error)) return false;
      out = i;
      return true;
    }
    case FieldType::Float: {
      float f = 0.0f;
      if (!ReadFloat(value, f, error)) return false;
      out = f;
      return true;
    }
    case FieldType::String:
      if (!value.is_string()) {
        error = "expected a string, got " + Quote(value);
        return false;
      }
      out = value.get<std::string>();
      return true;
    case FieldType::Vec2: {
      Vec2 v;
      if (!ReadVec2(value, v, error)) return false;
      out = v;
      return true;
    }
    case FieldType::Color: {
      Color c;
      if (!ReadColor(value, c, error)) return false;
      out = c;
      return true;
    }
    case FieldType::LayerMask: {
      // A list of layer names from the layer table, e.g. ["Ground", "Wall"].
      if (!value.is_array()) {
        error = "expected a list of layer names, got " + Quote(value);
        return false;
      }
      std::vector<std::string> names;
      for (const auto& item : value) {
        if (!item.is_string()) {
          error = "expected a layer name, got " + Quote(item);
          return false;
        }
        names.push_back(item.get<std::string>());
      }
      const auto mask = context.options->layers.MaskOf(names, &error);
      // This asks whether a mask came back at all, not whether it is nonzero.
      if (!mask) return false;
      out = LayerMask{*mask};
      return true;
    }
    default: break;
  }
  // References from here on; null is the empty reference of every kind.
  if (value.is_null()) {
    out = std::monostate{};
    return true;
  }
  std::string name;
  switch (field.type) {
    case FieldType::Object:
    case FieldType::Component:
      if (!ReadRefName(value, "#", "an object reference \"#id\"", name, error)) return false;
      // The id goes out separately from the item because only ReadField knows the item's index,
      // which has to be stored beside the id.
      objectId = name;
      out = ObjectIndex{};
      return true;
    case FieldType::Template: {
      if (!ReadRefName(value, kTemplatePrefix, "a template reference \"@template:Name\"", name, error)) return false;
      // Without a registry in the context, every template name is reported as unknown.
      const Template* found = context.templates ? context.templates->Find(name) : nullptr;
      if (!found) {
        error = "unknown template \"" + name + "\"";
        return false;
      }
      std::string why;
      // The usability test is optional; when it is not set, a template that exists is enough.
      // FileTemplate::Prepare reads without it, so two templates that name each other do not
      // prepare one another endlessly.
      if (context.templateUsable && !context.templateUsable(*found, why)) {
        error = "template \"" + name + "\" cannot be used: " + why;
        return false;
      }
      // Must come before the move below, which empties `name`. A template named twice in a list is
      // recorded twice.
      refs.templates.push_back(name);
      out = std::move(name);
      return true;
    }
    case FieldType::Sprite:
      if (!ReadAssetName(value, kSpritePrefix, "sprite", context.options->spriteDir, ".svg", name, error)) return false;
      out = std::move(name);
      return true;
    case FieldType::Sound:
      if (!ReadAssetName(value, kSoundPrefix, "sound", context.options->soundDir, ".json", name, error)) return false;
      out = std::move(name);
      return true;
    default: break;
  }
  error = "field of an unsupported kind";
  return false;
}

bool ReadItem(const nlohmann::json& value, const FieldInfo& field, const ReadContext& context, PreparedItem& out,
              std::string& objectId, FieldRefs& refs, std::string& error) {
  // The order matters: the field's checks look at `out`, which is filled only once the value has
  // been read.
  return ReadItemValue(value, field, context, out, objectId, refs, error) && CheckPlainItem(out, field, context, error);
}

}  // namespace

// `out` keeps a pointer to `field`, so the field description must outlive it. Old items are
// cleared, but `refs` is only appended to, so a caller reusing it also keeps the entries of
// earlier fields.
bool ReadField(const nlohmann::json& value, const FieldInfo& field, const ReadContext& context, PreparedField& out,
               FieldRefs& refs, std::string& error) {
  out.field = &field;
  out.items.clear();
  if (!field.isList) {
    std::string id;
    out.items.emplace_back();
    if (!ReadItem(value, field, context, out.items.back(), id, refs, error)) return false;
    // A field that is not a list has one item, so its reference is recorded under index 0.
    if (!id.empty()) refs.objects.emplace_back(0, std::move(id));
    return true;
  }
  if (!value.is_array()) {
    error = "expected a list of " + std::string(FieldTypeName(field.type)) + ", got " + Quote(value);
    return false;
  }
  // Sizing the list first keeps item i matched to element i of the JSON array, with nulls holding
  // their place: ["#a", null, "#b"] gives three items and the references (0, "a") and (2, "b").
  out.items.resize(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    std::string id;
    if (!ReadItem(value[i], field, context, out.items[i], id, refs, error)) {
      // The index counts from 0, as in the JSON array.
      error = "item " + std::to_string(i) + ": " + error;
      return false;
    }
    if (!id.empty()) refs.objects.emplace_back(i, std::move(id));
  }
  return true;
}

bool ReadPosition(const nlohmann::json& value, Vec3& out, std::string& error) {
  if (!value.is_array() || (value.size() != 2 && value.size() != 3)) {
    error = "expected [x, y] or [x, y, z], got " + Quote(value);
    return false;
  }
  // Numbers are collected here first, so `out` changes only when all of them pass. [3, 4] gives
  // (3, 4, 0).
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < value.size(); ++i)
    if (!ReadFloat(value[i], xyz[i], error)) return false;
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

}  // namespace sf::content

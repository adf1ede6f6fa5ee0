/*
 * Turns progress values into JSON text and back, with a checksum that ties the text to its values.
 * Serialise hashes the compact dump of the values object and stores the result beside it; Parse
 * makes the same dump from what it read and compares, so spacing and key order in the file do not
 * matter. A fault in the file's structure, version or checksum refuses the whole text, while one
 * unusable value is dropped alone with a line saying why. The key ranges are shared by the whole
 * process and consulted only while parsing, so they must be set before a file is read.
 */
#include "platform/store/StoreFormat.h"

#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonLimits.h"

namespace sf::store {
namespace {

using nlohmann::json;

// `hash` is the starting state, so a call can carry on from an earlier one: hashing A and then B
// from A's result equals hashing A and B joined. The multiplication relies on unsigned
// wrap-around.
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Dumping as JSON adds the quotes and escapes line breaks, so a key cannot split the message it is
// put in.
std::string Quoted(std::string_view key) {
  // The key comes from the file and may hold anything, including broken UTF-8.
  return json(std::string(key)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string TypeName(const json& value) {
  // Tested first because is_number() is true for fractions too.
  if (value.is_number_float()) return "a fraction";
  if (value.is_number()) return "a number";
  return std::string("a ") + value.type_name();
}

// Both ends are allowed values.
struct KeyRange {
  int least;
  int most;
};

std::map<std::string, KeyRange, std::less<>>& KeyRanges() {
  static std::map<std::string, KeyRange, std::less<>> ranges;
  return ranges;
}

}  // namespace

// A second call for the same key replaces its range. With `least` above `most`, every value of the
// key would be dropped.
void SetKeyRange(std::string key, int least, int most) { KeyRanges()[std::move(key)] = {least, most}; }

void ClearKeyRanges() { KeyRanges().clear(); }

// The version is hashed ahead of the values, so the same values under another format version give
// another checksum.
std::string Checksum(std::string_view canonicalValues, int formatVersion) {
  const std::string header = "snackfall-progress/" + std::to_string(formatVersion) + "\n";
  const std::uint64_t hash = Fnv1a64(canonicalValues, Fnv1a64(header));
  char hex[17];
  // Padded with zeros to 16 digits, which with the terminator fills `hex`; the checksums are later
  // compared as text.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("fnv1a64:") + hex;
}

std::string Serialise(const Values& values) {
  json object = json::object();
  for (const auto& [key, value] : values) object[key] = value;
  json file = json::object();
  file["format"] = kFormatVersion;
  // ProgressStore admits only UTF-8 keys; replacing keeps a stray one from throwing.
  const auto replace = json::error_handler_t::replace;
  // This must stay the same compact form that ParseText dumps, or saved files would fail their
  // checksum. It is taken before `object` is moved from below.
  file["checksum"] = Checksum(object.dump(-1, ' ', false, replace));
  file["values"] = std::move(object);
  return file.dump(2, ' ', false, replace) + "\n";
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The lead byte and its `extra` followers must all be there: E2 82 at the end leaves 2 bytes
    // where 3 are needed, and 2 <= 2 refuses it.
    if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each follower adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses characters written longer than needed (C0 80 decodes to 0, below 0x80), surrogates
    // and codes past the end of Unicode.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

namespace {

ParseResult ParseText(std::string_view text) {
  ParseResult result;
  if (text.empty()) {
    result.error = "is empty";
    return result;
  }
  // Checked before parsing: the checksum prints the values, which recurses per level.
  if (const std::string deep = files::JsonNestingProblem(text); !deep.empty()) {
    result.error = "is not a progress file (it " + deep + ")";
    return result;
  }
  json file;
  try {
    file = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // An error at the last character also passes this test, so the message allows for both causes.
    result.error = e.byte >= text.size() ? std::string("is truncated or not valid JSON: ") + e.what()
                                         : std::string("is not valid JSON: ") + e.what();
    return result;
  } catch (const json::exception& e) {
    // A number too large for a double (1e999) and the like.
    result.error = std::string("is not valid JSON: ") + e.what();
    return result;
  }
  if (!file.is_object()) {
    result.error = "is not a progress file (not a JSON object)";
    return result;
  }
  const auto format = file.find("format");
  // A version written as 1.0 is refused here; the comparison below would count it equal to the
  // integer 1.
  if (format == file.end() || !format->is_number_integer()) {
    result.error = "has no format version";
    return result;
  }
  if (*format != kFormatVersion) {
    result.error = "has format version " + format->dump() + ", but this game reads version " +
                   std::to_string(kFormatVersion);
    return result;
  }
  const auto values = file.find("values");
  if (values == file.end() || !values->is_object()) {
    result.error = "has no values object";
    return result;
  }
  const auto checksum = file.find("checksum");
  if (checksum == file.end() || !checksum->is_string()) {
    result.error = "has no checksum";
    return result;
  }
  // Keys were valid UTF-8 when parsed, so dump() cannot throw here.
  const std::string expected = Checksum(values->dump());
  if (checksum->get<std::string>() != expected) {
    result.error = "failed its checksum (it says " + checksum->get<std::string>() + ", its contents give " +
                   expected + "): it was changed or damaged";
    return result;
  }
  for (const auto& [key, value] : values->items()) {
    if (value.is_number_integer()) {
      // Unsigned values are compared as unsigned: 18446744073709551615 read as signed would become
      // -1 and seem to fit.
      const bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
      const auto range = KeyRanges().find(key);
      // The 0 is only a filler, since both uses of `number` require `fits`.
      const std::int64_t number = fits ? value.get<std::int64_t>() : 0;
      if (fits && range != KeyRanges().end() && (number < range->second.least || number > range->second.most)) {
        result.dropped.push_back("key " + Quoted(key) + " has the value " + value.dump() + ", outside " +
                                 std::to_string(range->second.least) + ".." + std::to_string(range->second.most) +
                                 " where its value must be; dropped it");
      } else if (fits) {
        result.values.emplace(key, static_cast<int>(number));
      } else {
        result.dropped.push_back("key " + Quoted(key) + " has the value " + value.dump() +
                                 ", outside the 32-bit integer range; dropped it");
      }
    } else {
      result.dropped.push_back("key " + Quoted(key) + " has " + TypeName(value) +
                               " where a whole number belongs; dropped it");
    }
  }
  // Set even when values were dropped, so callers must look at `dropped` to learn of a loss, as
  // ProgressStore::Load does.
  result.ok = true;
  return result;
}

}  // namespace

ParseResult Parse(std::string_view text) {
  try {
    return ParseText(text);
  } catch (const std::exception& e) {
    // Whatever the JSON library still throws on a file nobody foresaw: a damaged file.
    ParseResult result;
    result.error = std::string("could not be read as a progress file: ") + e.what();
    return result;
  }
}

}  // namespace sf::store

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sf::store {

/// The values of a progress store: case-sensitive keys (UTF-8 text) to 32-bit ints.
using Values = std::map<std::string, int, std::less<>>;

/// The file format version this game writes and reads.
inline constexpr int kFormatVersion = 1;

/// The file as text:
///   { "checksum": "fnv1a64:<16 hex digits>", "format": 1, "values": { "<key>": <int>, ... } }
/// The checksum covers the format version and the canonical form of `values`
/// (see Checksum), so any changed digit, key or version is caught on load.
std::string Serialise(const Values& values);

/// The checksum field for `canonicalValues`: the values object as compact JSON with its
/// keys sorted bytewise (nlohmann's dump()), exactly as it was parsed from the file.
std::string Checksum(std::string_view canonicalValues, int formatVersion = kFormatVersion);

/// What parsing a progress file's text found.
struct ParseResult {
  /// False when the whole file must be rejected (not JSON, bad checksum, wrong version...).
  bool ok = false;
  /// Why the file was rejected, for a log line ("is not valid JSON: ...").
  std::string error;
  /// The usable values (only when ok).
  Values values;
  /// One line per key dropped for a value that is not a 32-bit integer, naming the key.
  std::vector<std::string> dropped;
};

/// Narrows the values that `key` may hold in a progress file to `least`..`most` (a
/// balance that cannot be negative, a bought mark that is 0 or 1). A file's value
/// outside the range is dropped as one past 32 bits is (see ParseResult::dropped). Keys
/// without a range take any 32-bit integer. Set once at start, before any file is read.
void SetKeyRange(std::string key, int least, int most);
/// Forgets every range set with SetKeyRange (for tests).
void ClearKeyRanges();

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// Parses and checks a progress file's text. Never throws.
ParseResult Parse(std::string_view text);

}  // namespace sf::store

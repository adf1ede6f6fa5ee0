/*
 * Takes content files from disk to a JSON document with a known top level, and supplies the value
 * quoting and name rules used around it. ReadTextFile loads the bytes; ReadFormatDocument parses
 * them through ParseJson, then checks the format number and the top-level keys. CheckFormat leaves
 * the origin out of its messages, and ReadFormatDocument adds it.
 */
#include "platform/content/JsonText.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileNames.h"
#include "platform/core/JsonLimits.h"

namespace sf::content {

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  // Regular files only, and a size cap: a pipe, a device or a huge file in an asset's
  // place is refused rather than read without end.
  files::FileRead read = files::ReadWholeFile(file.string(), kMaxContentFileBytes);
  if (read.status == files::FileRead::Status::Missing) {
    error = file.string() + ": no such file";
    return false;
  }
  if (read.status != files::FileRead::Status::Ok) {
    error = file.string() + ": cannot be read: " + read.error;
    return false;
  }
  // Tested before `text` is filled, so the caller receives no content from a file that lies
  // outside its folder.
  if (const std::string real = files::OutsideItsFolder(file); !real.empty()) {
    error = file.string() + ": cannot be read: it is a link to " + real + ", outside its folder";
    return false;
  }
  text = std::move(read.content);
  return true;
}

bool ParseJson(std::string_view text, const std::string& origin, nlohmann::json& out, std::string& error) {
  // Bounded before parsing: reading, copying and quoting a value recurse per level.
  if (const std::string deep = files::JsonNestingProblem(text); !deep.empty()) {
    error = origin + ": the file " + deep;
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too large for a double (1e999).
    std::string what = e.what();
    // Library messages open with a bracketed tag; only the words after it are kept.
    if (const auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    error = origin + ": invalid JSON: " + what;
    return false;
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts the byte after the fault; count lines ourselves so the
    // message points where an editor shows the mistake.
    const std::size_t at = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // Drops the library's own position, since ours replaces it. If "column" is not found, the
    // second search finds nothing either and the message stays whole.
    const auto colon = what.find(": ", what.find("column"));
    if (colon != std::string::npos) what = what.substr(colon + 2);
    error = origin + ": invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
            ": " + what;
    return false;
  }
}

namespace {

// Prints `value` as compact JSON until `out` reaches `limit` bytes; the rest is left out,
// so a huge list in a message costs no more than its first few items.
void QuoteInto(const nlohmann::json& value, std::string& out, std::size_t limit) {
  // Stops only once the text is longer than the limit, which lets Quote tell a cut value from one
  // that fits exactly.
  if (out.size() > limit) return;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& item : value) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      QuoteInto(item, out, limit);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      out += ':';
      QuoteInto(item, out, limit);
    }
    out += '}';
  } else {
    // Without the replace handler, dump throws on a string that is not valid UTF-8. A long string
    // is printed whole here and shortened by Quote.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace

std::string Quote(const nlohmann::json& value) {
  constexpr std::size_t kMax = 60;
  std::string text;
  QuoteInto(value, text, kMax);
  // A text of 60 bytes is shown whole; one of 61 becomes its first 60 bytes and "...".
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

bool CheckFormat(const nlohmann::json& document, std::string& error) {
  if (!document.is_object()) {
    error = "the file must hold a JSON object";
    return false;
  }
  const auto it = document.find("format");
  if (it == document.end()) {
    error = "field \"format\": missing (write \"format\": 1)";
    return false;
  }
  // The kind is tested first because get would throw on a string. Unlike CheckVersionOne, this
  // refuses 1.0, which is stored as a float.
  if (!it->is_number_integer() || it->get<long long>() != 1) {
    error = "field \"format\": unsupported format " + Quote(*it) + " (this game reads format 1)";
    return false;
  }
  return true;
}

// `document` is already filled when a check after parsing fails, so it counts only when the result
// is true. The kind of value under `listKey` is left for the caller to check.
bool ReadFormatDocument(std::string_view text, const std::string& origin, const char* listKey,
                        nlohmann::json& document, std::string& error) {
  if (!ParseJson(text, origin, document, error)) return false;
  std::string why;
  if (!CheckFormat(document, why)) {
    error = origin + ": " + why;
    return false;
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "format" && key != listKey) {
      error = origin + ": unknown field " + Quote(nlohmann::json(key)) + " (expected \"format\" and \"" + listKey +
              "\")";
      return false;
    }
  }
  if (!document.contains(listKey)) {
    error = origin + ": field \"" + listKey + "\": missing";
    return false;
  }
  return true;
}

// Allows folders and dots, so "enemies/big.v2" passes, while "/a", "a//b" and "a/../b" fail.
// CheckAssetName narrows this further with IsPlainName.
bool IsSafeAssetName(std::string_view name) {
  if (name.empty()) return false;
  std::size_t start = 0;
  // Running while `start` equals the size lets "a/" reach its empty last part and be refused.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace sf::content

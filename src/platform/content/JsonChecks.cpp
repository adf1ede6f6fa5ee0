/*
 * Runs strict JSON readers and turns their faults into messages. ReadStrictJson parses the text
 * and calls the reader, which can use the other helpers; these throw JsonFault through FailAt, and
 * ReadStrictJson catches it and returns false. A helper called outside such a reader needs its own
 * handler.
 */
#include "platform/content/JsonChecks.h"

#include <algorithm>

#include "platform/content/JsonText.h"
#include "platform/core/JsonLimits.h"

namespace sf::content {

void FailAt(const std::string& where, const std::string& what) {
  throw JsonFault(where.empty() ? what : where + ": " + what);
}

std::string JoinKey(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

// Stops at the first unknown key. Absent keys are not reported, so a reader has to test for the
// ones it requires.
void CheckKnownKeys(const nlohmann::json& object, const std::string& where,
                    std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) FailAt(where, "expected an object");
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      FailAt(JoinKey(where, key), "unknown field (known: " + list + ")");
    }
  }
}

void CheckVersionOne(const nlohmann::json& document) {
  // Must come first, as indexing a const document with an absent key is undefined. A document that
  // is not an object also ends here.
  if (!document.contains("version")) FailAt("", "missing \"version\" (1)");
  const nlohmann::json& version = document["version"];
  // Numbers compare by value, so 1.0 is accepted too.
  if (version != 1) FailAt("version", "unsupported version " + Quote(version) + " (this game reads 1)");
}

bool ReadStrictJson(std::string_view text, std::string_view source,
                    const std::function<void(const nlohmann::json&)>& read, std::string& error) {
  // Bounded before parsing: reading and printing a value recurse per level.
  if (const std::string deep = files::JsonNestingProblem(text); !deep.empty()) {
    error = std::string(source) + ": not valid here: the file " + deep;
    return false;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors and numbers too large for a double (1e999) alike.
    error = std::string(source) + ": not valid JSON: " + e.what();
    return false;
  }
  try {
    read(document);
    return true;
  } catch (const JsonFault& e) {
    // The specific handlers must precede std::exception, which is a base of both and would catch
    // their faults first.
    error = std::string(source) + ": " + e.what();
  } catch (const nlohmann::json::exception& e) {
    error = std::string(source) + ": " + e.what();
  } catch (const std::exception& e) {
    error = std::string(source) + ": cannot be read: " + e.what();
  }
  return false;
}

}  // namespace sf::content

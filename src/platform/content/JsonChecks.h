#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Strict readers of small JSON files (animation sets, sound recipes): a reader throws
// a JsonFault naming where in the file it found the fault, and ReadStrictJson turns
// that into one message naming the file.
namespace sf::content {

/// A fault in a JSON file, "<where>: <what>"; thrown by the helpers below.
struct JsonFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Throws JsonFault "<where>: <what>", or just "<what>" when `where` is empty (the top).
[[noreturn]] void FailAt(const std::string& where, const std::string& what);

/// "<where>.<key>", or `key` at the top level (`where` empty).
std::string JoinKey(const std::string& where, const std::string& key);

/// Fails unless `object` is an object whose every key is in `allowed` (the message
/// lists them).
void CheckKnownKeys(const nlohmann::json& object, const std::string& where,
                    std::initializer_list<std::string_view> allowed);

/// Fails unless the document has "version": 1.
void CheckVersionOne(const nlohmann::json& document);

/// Parses `text` and hands the document to `read`. False with `error` set to
/// "<source>: not valid JSON: ..." or "<source>: <fault>" when the text is not JSON
/// or `read` throws a JsonFault or a JSON type error.
bool ReadStrictJson(std::string_view text, std::string_view source,
                    const std::function<void(const nlohmann::json&)>& read, std::string& error);

}  // namespace sf::content

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sf::content {

/// Larger than any content file needs to be; a bigger file is refused unread.
inline constexpr std::size_t kMaxContentFileBytes = 8u << 20;

/// Reads a whole text file; false with a message naming the file when it cannot (missing,
/// not a regular file, larger than kMaxContentFileBytes).
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

/// Parses JSON text; false with "<origin>: invalid JSON at line L, column C: ..." on error.
bool ParseJson(std::string_view text, const std::string& origin, nlohmann::json& out, std::string& error);

/// A JSON value as the file writes it, shortened for messages.
std::string Quote(const nlohmann::json& value);

/// Checks the "format" field of a content file: it must be 1.
bool CheckFormat(const nlohmann::json& document, std::string& error);

/// Parses a content file of the form {"format": 1, "<listKey>": ...}: JSON, format 1,
/// no other field, `listKey` present. False with a message starting "<origin>: ".
bool ReadFormatDocument(std::string_view text, const std::string& origin, const char* listKey,
                        nlohmann::json& document, std::string& error);

/// A sprite or sound name that is safe to turn into a path under its asset folder:
/// letters, digits, '_', '-', '.', and '/' between non-empty segments, none "." or "..".
bool IsSafeAssetName(std::string_view name);

}  // namespace sf::content

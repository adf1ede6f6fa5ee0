#include "platform/content/JsonText.h"

#include <fstream>
#include <sstream>

namespace sf::content {

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + ": no such file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be opened";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = file.string() + ": read failed";
    return false;
  }
  text = buffer.str();
  return true;
}

bool ParseJson(std::string_view text, const std::string& origin, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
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
    const auto colon = what.find(": ", what.find("column"));
    if (colon != std::string::npos) what = what.substr(colon + 2);
    error = origin + ": invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
            ": " + what;
    return false;
  }
}

std::string Quote(const nlohmann::json& value) {
  std::string text = value.dump();
  constexpr std::size_t kMax = 60;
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
  if (!it->is_number_integer() || it->get<long long>() != 1) {
    error = "field \"format\": unsupported format " + Quote(*it) + " (this game reads format 1)";
    return false;
  }
  return true;
}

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

bool IsSafeAssetName(std::string_view name) {
  if (name.empty()) return false;
  std::size_t start = 0;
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

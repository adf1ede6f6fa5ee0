#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bounds every reader of outside JSON checks before the text reaches the JSON
// library: the library's parser is fine with deep nesting, but copying, comparing
// and printing a value recurse once per level, so a file nested 100,000 deep would
// overflow the stack long after it was "parsed".
namespace sf::files {

/// Deeper than any file the game ships (a scene nests about 20 levels) by far.
inline constexpr int kMaxJsonDepth = 128;

/// Why `text` nests its arrays and objects deeper than `maxDepth` ("nests deeper than
/// 128 levels (at byte 130)"), or "" when it does not. Looks at the raw text only,
/// skipping strings, so it needs no parse and cannot recurse.
inline std::string JsonNestingProblem(std::string_view text, int maxDepth = kMaxJsonDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        return "nests deeper than " + std::to_string(maxDepth) + " levels (at byte " + std::to_string(i) + ")";
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

}  // namespace sf::files

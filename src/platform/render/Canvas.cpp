/*
 * Text and rectangle layout that needs no renderer: size estimates, aspect fitting and line
 * positions.
 */
#include "platform/render/Canvas.h"

#include <algorithm>

namespace sf::render {

Align ParseAlign(std::string_view name) {
  if (name == "left") return Align::Left;
  if (name == "right") return Align::Right;
  return Align::Center;
}

// "Ab\ncde" at size 100 has 2 lines and at most 3 glyphs, giving 174 by 234. A trailing newline
// counts as one more line.
Vec2 NullCanvas::MeasureText(std::string_view text, const TextStyle& style) {
  // Headless layout only needs a stable estimate: DejaVu Sans averages a bit over half
  // an em per glyph.
  int lines = text.empty() ? 0 : 1;
  std::size_t longest = 0;
  std::size_t current = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    // Count code points, not bytes, so accented names measure like plain ones.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++current);
  }
  return {static_cast<float>(longest) * style.size * 0.58f, static_cast<float>(lines) * style.size * 1.17f};
}

// A 200 by 100 picture in a 100 by 100 box scales by 0.5 to 100 by 50 and sits 25 below the top.
ScreenRect FitAspect(const ScreenRect& box, Vec2 natural) {
  if (natural.x <= 0.0f || natural.y <= 0.0f || box.w <= 0.0f || box.h <= 0.0f) return box;
  const float scale = std::min(box.w / natural.x, box.h / natural.y);
  const float w = natural.x * scale;
  const float h = natural.y * scale;
  return {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
}

// Both arrays need lineCount entries. With a box of zero size the same formulas place the text
// around the point, as (0 - width) / 2 shifts a centred line left by half its width.
void PlaceLines(const ScreenRect& box, Align align, const float* lineWidths, int lineCount, float lineHeight,
                TextPlacement* out) {
  const float blockHeight = lineHeight * static_cast<float>(lineCount);
  float y = box.y + (box.h - blockHeight) * 0.5f;
  for (int i = 0; i < lineCount; ++i) {
    float x = box.x;
    if (align == Align::Center) x = box.x + (box.w - lineWidths[i]) * 0.5f;
    else if (align == Align::Right) x = box.x + box.w - lineWidths[i];
    out[i] = {x, y};
    y += lineHeight;
  }
}

}  // namespace sf::render

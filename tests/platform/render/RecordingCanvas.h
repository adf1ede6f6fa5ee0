/*
 * Turns draw calls into a list a test can inspect, without producing pixels. The draw overrides go
 * through Add, which appends one Op to ops in call order, so position in the list is drawing
 * order. Tests read it back through Names, Find or ops itself, and must clear ops when they want a
 * single frame.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/render/Canvas.h"

namespace sf::test {

/// A canvas that writes down what it is asked to draw.
class RecordingCanvas : public render::Canvas {
 public:
  struct Op {
    std::string kind;  ///< "rect", "round", "circle", "text", "sprite".
    std::string what;  ///< Sprite name or text.
    ScreenRect rect;
    Color colour;
    float angle = 0.0f;
    bool flipX = false;
    render::TextStyle style;
  };

  void FillRect(const ScreenRect& r, Color c) override { Add("rect", "", r, c); }
  void FillRoundedRect(const ScreenRect& r, float, Color c) override { Add("round", "", r, c); }
  // Kept as the bounding square: centre (50, 50) and radius 10 become {40, 40, 20, 20}.
  void FillCircle(Vec2 centre, float radius, Color c) override {
    Add("circle", "", {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, c);
  }
  void DrawText(std::string_view text, const ScreenRect& box, const render::TextStyle& style) override {
    Add("text", std::string(text), box, style.colour).style = style;
  }
  void DrawSprite(const SpriteRef& sprite, const ScreenRect& r, Color tint, float angle, bool flipX) override {
    Op& op = Add("sprite", sprite.name, r, tint);
    op.angle = angle;
    op.flipX = flipX;
  }
  Vec2 SpriteSize(const SpriteRef&) override { return spriteSize; }
  // Half the font size per byte, always one line: "Swap" at size 40 measures 80 x 40.
  Vec2 MeasureText(std::string_view text, const render::TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
  }

  /// The names (sprite name or text) of the ops of one kind, in order.
  std::vector<std::string> Names(const std::string& kind) const {
    std::vector<std::string> out;
    for (const Op& op : ops)
      if (op.kind == kind) out.push_back(op.what);
    return out;
  }
  // First match of whatever kind, or null; the pointer dies once ops grows or is cleared.
  const Op* Find(const std::string& what) const {
    for (const Op& op : ops)
      if (op.what == what) return &op;
    return nullptr;
  }

  std::vector<Op> ops;
  Vec2 spriteSize{100.0f, 100.0f};

 private:
  // The returned reference lets callers fill in further fields, and holds only until the next Add.
  Op& Add(std::string kind, std::string what, const ScreenRect& rect, Color colour) {
    Op op;
    op.kind = std::move(kind);
    op.what = std::move(what);
    op.rect = rect;
    op.colour = colour;
    ops.push_back(op);
    return ops.back();
  }
};

}  // namespace sf::test

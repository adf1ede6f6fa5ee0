#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiRect.h"

namespace sf::render {

/// Horizontal placement of text in its box.
enum class Align { Left, Center, Right };

/// "left", "center" (or "centre") and "right"; anything else reads as Center.
Align ParseAlign(std::string_view name);

/// How a piece of text looks.
struct TextStyle {
  float size = 48.0f;            ///< Font size in virtual pixels.
  Color colour{1, 1, 1, 1};
  Align align = Align::Center;
  bool bold = false;
  Color outline{0, 0, 0, 0};     ///< Drawn around the glyphs when alpha > 0.
};

/// Immediate-mode drawing on the virtual screen (kVirtualWidth x kVirtualHeight,
/// x right, y DOWN, virtual pixels). Everything drawn in a frame lands in call order,
/// later calls on top. The render system draws the scene through it; overlays
/// (screens drawn without scene files) draw through it from their hook. Calls are
/// only valid during drawing (RenderSystem's OnDraw and its overlay hooks).
class Canvas {
 public:
  virtual ~Canvas() = default;

  /// False for the null canvas: work whose only purpose is drawing may be skipped.
  virtual bool Draws() const { return true; }

  virtual void FillRect(const ScreenRect& rect, Color colour) = 0;
  /// A rectangle with corners rounded by `radius` virtual pixels (clamped to half
  /// the shorter side).
  virtual void FillRoundedRect(const ScreenRect& rect, float radius, Color colour) = 0;
  virtual void FillCircle(Vec2 centre, float radius, Color colour) = 0;
  /// Text inside `box`: placed by style.align horizontally and centred vertically,
  /// split into lines at '\n'. With a box of zero width and height the text is placed
  /// at that point instead (its left end, centre or right end, by the alignment).
  /// An empty string draws nothing.
  virtual void DrawText(std::string_view text, const ScreenRect& box, const TextStyle& style) = 0;
  void DrawTextAt(std::string_view text, Vec2 point, const TextStyle& style) {
    DrawText(text, ScreenRect{point.x, point.y, 0.0f, 0.0f}, style);
  }
  /// A sprite stretched over `rect`, multiplied by `tint`, rolled `angle` degrees
  /// counter-clockwise (as seen on screen) about the rectangle's centre and mirrored
  /// left-right when `flipX`. An unknown sprite draws nothing (logged once).
  virtual void DrawSprite(const SpriteRef& sprite, const ScreenRect& rect, Color tint, float angle = 0.0f,
                          bool flipX = false) = 0;

  /// The sprite's own width and height (its file's units; only the ratio matters),
  /// or (0, 0) when it is unknown or nothing is drawn.
  virtual Vec2 SpriteSize(const SpriteRef& sprite) = 0;
  /// The size `text` takes in virtual pixels.
  virtual Vec2 MeasureText(std::string_view text, const TextStyle& style) = 0;
};

/// The canvas of headless runs: draws nothing, measures text by an estimate.
class NullCanvas final : public Canvas {
 public:
  bool Draws() const override { return false; }
  void FillRect(const ScreenRect&, Color) override {}
  void FillRoundedRect(const ScreenRect&, float, Color) override {}
  void FillCircle(Vec2, float, Color) override {}
  void DrawText(std::string_view, const ScreenRect&, const TextStyle&) override {}
  void DrawSprite(const SpriteRef&, const ScreenRect&, Color, float, bool) override {}
  Vec2 SpriteSize(const SpriteRef&) override { return {}; }
  Vec2 MeasureText(std::string_view text, const TextStyle& style) override;
};

/// The largest rectangle of the aspect `natural` (w, h) centred inside `box`; `box`
/// itself when `natural` has no area.
ScreenRect FitAspect(const ScreenRect& box, Vec2 natural);

/// Colour multiplied component by component.
constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// Where a block of text goes: the top-left corner of each line, given each line's
/// width and the line height, for `box` and `align` as DrawText describes.
struct TextPlacement {
  float x = 0.0f;
  float y = 0.0f;
};
void PlaceLines(const ScreenRect& box, Align align, const float* lineWidths, int lineCount, float lineHeight,
                TextPlacement* out);

}  // namespace sf::render

#pragma once

#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/Fonts.h"
#include "platform/render/Letterbox.h"
#include "platform/render/SpriteStore.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sf::render {

/// The Canvas of a real SDL renderer (a window's, or a software renderer on a surface
/// in tests). It sets the renderer's logical size to the virtual screen, so SDL
/// letterboxes and maps mouse and touch positions, and rasterises sprites, text and
/// round shapes at the output's own pixel size so they stay crisp at any window size.
///
/// The frame loop's face: BeginFrame, EndFrame, SavePng and Box; the renderer's
/// present stays with the caller (a screenshot must be read before it).
class SdlCanvas final : public Canvas {
 public:
  /// `renderer` is not owned and must outlive the canvas; sprites are read from
  /// `spritesDir`/<name>.svg.
  SdlCanvas(SDL_Renderer* renderer, std::string spritesDir, FontFiles fonts);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  /// Starts a frame: reads the output size (the window may have been resized or moved
  /// to another display) and clears everything, bars included, to black.
  void BeginFrame();
  /// Ends a frame: textures unused for a while are released.
  void EndFrame();
  /// Writes what has been drawn this frame, bars included, at output resolution, as a
  /// PNG. Call before presenting. False with `error` set on failure.
  bool SavePng(const std::string& path, std::string& error);
  /// Drops every texture (after SDL reports the render targets or device reset).
  void DropTextures();
  /// Where the virtual screen lies in the output, as of the last BeginFrame.
  const Letterbox& Box() const { return box_; }
  std::size_t SpriteRasterCount() const { return sprites_.RasterCount(); }
  std::size_t TextLineCount() const { return text_.LineCount(); }

  void FillRect(const ScreenRect& rect, Color colour) override;
  void FillRoundedRect(const ScreenRect& rect, float radius, Color colour) override;
  void FillCircle(Vec2 centre, float radius, Color colour) override;
  void DrawText(std::string_view text, const ScreenRect& box, const TextStyle& style) override;
  void DrawSprite(const SpriteRef& sprite, const ScreenRect& rect, Color tint, float angle, bool flipX) override;
  Vec2 SpriteSize(const SpriteRef& sprite) override;
  Vec2 MeasureText(std::string_view text, const TextStyle& style) override;

 private:
  SDL_Texture* Circle(int radiusPixels);
  void Tint(SDL_Texture* texture, Color colour);
  int PixelSize(float virtualSize) const;

  SDL_Renderer* renderer_;
  Letterbox box_;
  SpriteStore sprites_;
  TextStore text_;
  FrameCache<int, SDL_Texture*> circles_;
};

}  // namespace sf::render

/*
 * Carries out canvas calls with SDL. Destination rectangles stay in virtual pixels, which SDL's
 * logical size scales to the output, while textures are made in output pixels through box_.scale.
 * BeginFrame refreshes that scale, so it has to come before the frame's drawing, and EndFrame ages
 * the sprite, text and circle caches. Textures are shared between calls and take their colour from
 * Tint just before each copy.
 */
#include "platform/render/SdlCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/UiPainter.h"

namespace sf::render {

namespace {

// Counted in frames, not time: a circle last used in frame 10 is released when EndFrame brings the
// count to 251.
constexpr int kShapeKeepFrames = 240;

// Clamping comes first because a value outside 0..1 would wrap in a Uint8; 0.5 becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Keeps empty lines, so n line breaks give n + 1 entries: "a\n\nb" yields "a", "" and "b", and a
// trailing break adds an empty last line that still takes up height.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string spritesDir, FontFiles fonts)
    : renderer_(renderer),
      sprites_(renderer, std::move(spritesDir)),
      text_(renderer, std::move(fonts)),
      circles_(kShapeKeepFrames, [](SDL_Texture*& t) { SDL_DestroyTexture(t); }) {
  SDL_RenderSetLogicalSize(renderer_, static_cast<int>(kVirtualWidth), static_cast<int>(kVirtualHeight));
  // Measured here as well, so that MeasureText has the output's scale before the first BeginFrame.
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  box_ = Letterbox::ForOutput(w, h);
}

// The circle textures are destroyed along with circles_, so the renderer must still exist at this
// point.
SdlCanvas::~SdlCanvas() = default;

void SdlCanvas::BeginFrame() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  box_ = Letterbox::ForOutput(w, h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // SDL clears the whole target whatever the viewport, which is how the bars turn black too.
  SDL_RenderClear(renderer_);
}

void SdlCanvas::EndFrame() {
  sprites_.EndFrame();
  text_.EndFrame();
  circles_.EndFrame();
}

void SdlCanvas::DropTextures() {
  sprites_.Clear();
  text_.Clear();
  circles_.Clear();
}

bool SdlCanvas::SavePng(const std::string& path, std::string& error) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
    return false;
  }
  // Without the logical size the viewport is the whole output, so the bars are read too.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch);
  // Restored before the result is looked at, so a failed read cannot leave later drawing in raw
  // output pixels.
  SDL_RenderSetLogicalSize(renderer_, static_cast<int>(kVirtualWidth), static_cast<int>(kVirtualHeight));
  bool ok = read == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    ok = false;
  }
  SDL_FreeSurface(surface);
  return ok;
}

// Rounds to whole output pixels but never to 0, so a font or circle always has a usable size: 20
// at scale 1.5 gives 30, and 0.2 gives 1.
int SdlCanvas::PixelSize(float virtualSize) const {
  return std::max(1, static_cast<int>(std::lround(virtualSize * box_.scale)));
}

// SDL keeps these factors on the texture itself. Cached textures are shared, so each copy needs
// its own Tint first or it would show the previous user's colour.
void SdlCanvas::Tint(SDL_Texture* texture, Color colour) {
  SDL_SetTextureColorMod(texture, Byte(colour.r), Byte(colour.g), Byte(colour.b));
  SDL_SetTextureAlphaMod(texture, Byte(colour.a));
}

SDL_Texture* SdlCanvas::Circle(int radiusPixels) {
  // Clamped before the lookup, so all radii above 2048 share one entry and no texture side exceeds
  // 4096.
  radiusPixels = std::clamp(radiusPixels, 1, 2048);
  SDL_Texture** texture = circles_.Get(radiusPixels, [this](int r, SDL_Texture*& out) {
    const int d = 2 * r;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    // Coverage from the distance of each pixel centre to the rim gives a one-pixel
    // soft edge: round shapes stay smooth without a multisampled target.
    for (int y = 0; y < d; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < d; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(r);
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(r);
        // With r = 2 the corner pixel's centre is about 2.12 from the middle, giving coverage 0.38
        // and alpha 97; the pixel at (1, 1) is 0.71 away and fully opaque.
        const float coverage = std::clamp(static_cast<float>(r) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        // The colour stays white even where alpha is 0, so tinting gives the exact colour and the
        // soft edge does not darken.
        row[x] = (static_cast<Uint32>(Byte(coverage)) << 24) | 0x00FFFFFFu;
      }
    }
    out = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    // Returning false keeps the failure out of the cache, so the next call tries again.
    return out != nullptr;
  });
  return texture ? *texture : nullptr;
}

void SdlCanvas::FillRect(const ScreenRect& rect, Color colour) {
  if (rect.w <= 0.0f || rect.h <= 0.0f || colour.a <= 0.0f) return;
  // Without blend mode SDL would write the colour over the target and ignore its alpha.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a));
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::FillRoundedRect(const ScreenRect& rect, float radius, Color colour) {
  if (rect.w <= 0.0f || rect.h <= 0.0f || colour.a <= 0.0f) return;
  // Half the shorter side is the most a corner can take before corners overlap: a 100 x 40
  // rectangle with radius 30 gets 20.
  const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  const int rp = static_cast<int>(std::lround(r * box_.scale));
  SDL_Texture* circle = rp >= 1 ? Circle(rp) : nullptr;
  // A radius that rounds to 0 output pixels, or a circle that could not be made, falls back to
  // square corners rather than drawing nothing.
  if (!circle) {
    FillRect(rect, colour);
    return;
  }
  Tint(circle, colour);
  // Four corner quarters and three bands that do not overlap, so a translucent
  // backdrop has one even alpha all over.
  const SDL_Rect quarter[4] = {{0, 0, rp, rp}, {rp, 0, rp, rp}, {0, rp, rp, rp}, {rp, rp, rp, rp}};
  const SDL_FRect corner[4] = {{rect.x, rect.y, r, r},
                               {rect.x + rect.w - r, rect.y, r, r},
                               {rect.x, rect.y + rect.h - r, r, r},
                               {rect.x + rect.w - r, rect.y + rect.h - r, r, r}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopyF(renderer_, circle, &quarter[i], &corner[i]);
  FillRect({rect.x + r, rect.y, rect.w - 2.0f * r, r}, colour);
  // When the radius is half the height this band has no height, and FillRect drops it.
  FillRect({rect.x, rect.y + r, rect.w, rect.h - 2.0f * r}, colour);
  FillRect({rect.x + r, rect.y + rect.h - r, rect.w - 2.0f * r, r}, colour);
}

void SdlCanvas::FillCircle(Vec2 centre, float radius, Color colour) {
  if (radius <= 0.0f || colour.a <= 0.0f) return;
  SDL_Texture* circle = Circle(PixelSize(radius));
  if (!circle) return;
  Tint(circle, colour);
  // The destination uses the unrounded radius, so rounding in PixelSize affects the sharpness of
  // the circle and not its size.
  const SDL_FRect dst{centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
  SDL_RenderCopyF(renderer_, circle, nullptr, &dst);
}

void SdlCanvas::DrawText(std::string_view text, const ScreenRect& box, const TextStyle& style) {
  if (text.empty() || style.colour.a <= 0.0f) return;
  const int px = PixelSize(style.size);
  const bool outlined = style.outline.a > 0.0f;
  // PixelSize makes a wanted outline at least one pixel wide; 0 is left to mean no outline.
  const int outlinePx = outlined ? PixelSize(OutlineWidth(style.size)) : 0;
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<const TextTexture*> textures;
  std::vector<float> widths;
  // Every line is fetched before any is drawn, because PlaceLines needs all the widths. The
  // pointers stay good through the loop below, as the store releases lines only in EndFrame or
  // Clear.
  for (const std::string& line : lines) {
    const TextTexture* t = text_.Line(line, px, style.bold, outlinePx);
    textures.push_back(t);
    // Back to virtual pixels: 90 output pixels at scale 1.5 are 60. A null line counts as width 0
    // but keeps its slot, so the lines after it stay in place.
    widths.push_back(t ? static_cast<float>(t->w) / box_.scale : 0.0f);
  }
  const float lineHeight = static_cast<float>(text_.LineSkip(px, style.bold)) / box_.scale;
  std::vector<TextPlacement> at(lines.size());
  PlaceLines(box, style.align, widths.data(), static_cast<int>(lines.size()), lineHeight, at.data());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextTexture* t = textures[i];
    if (!t) continue;
    // The outline goes first so the fill covers its inner part.
    if (t->outline) {
      int ow = 0;
      int oh = 0;
      SDL_QueryTexture(t->outline, nullptr, nullptr, &ow, &oh);
      // The outline texture is larger than the fill on each side, so it starts this much further
      // left and up to stay centred behind it.
      const float o = static_cast<float>(t->outlinePixels) / box_.scale;
      Tint(t->outline, style.outline);
      const SDL_FRect dst{at[i].x - o, at[i].y - o, static_cast<float>(ow) / box_.scale,
                          static_cast<float>(oh) / box_.scale};
      SDL_RenderCopyF(renderer_, t->outline, nullptr, &dst);
    }
    Tint(t->fill, style.colour);
    const SDL_FRect dst{at[i].x, at[i].y, static_cast<float>(t->w) / box_.scale, static_cast<float>(t->h) / box_.scale};
    SDL_RenderCopyF(renderer_, t->fill, nullptr, &dst);
  }
}

void SdlCanvas::DrawSprite(const SpriteRef& sprite, const ScreenRect& rect, Color tint, float angle, bool flipX) {
  if (rect.w <= 0.0f || rect.h <= 0.0f || tint.a <= 0.0f) return;
  // Asks for the size in output pixels, so the raster matches what reaches the screen and not the
  // virtual size.
  SDL_Texture* texture = sprites_.Texture(sprite.name, rect.w * box_.scale, rect.h * box_.scale);
  if (!texture) return;
  Tint(texture, tint);
  // With the null centre passed below, SDL rolls the sprite about the middle of this rectangle.
  const SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  // Screen y points down, so a counter-clockwise roll is a negative SDL angle.
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -static_cast<double>(angle), nullptr,
                    flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

Vec2 SdlCanvas::SpriteSize(const SpriteRef& sprite) {
  return sprite.name.empty() ? Vec2{} : sprites_.NaturalSize(sprite.name);
}

// Uses the same pixel size and line splitting as DrawText, so the measure agrees with what is
// drawn; the outline is not counted. Three lines with a skip of 30 at scale 1.5 are 60 high.
Vec2 SdlCanvas::MeasureText(std::string_view text, const TextStyle& style) {
  if (text.empty()) return {};
  const int px = PixelSize(style.size);
  const std::vector<std::string> lines = SplitLines(text);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, text_.LineWidth(line, px, style.bold));
  const int skip = text_.LineSkip(px, style.bold);
  return {static_cast<float>(widest) / box_.scale, static_cast<float>(skip * static_cast<int>(lines.size())) / box_.scale};
}

}  // namespace sf::render

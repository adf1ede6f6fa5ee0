#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/render/FrameCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sf::render {

/// The pixel width to rasterise a sprite at, for drawing it `drawnW` x `drawnH` output
/// pixels from an SVG of `natural` size: at least the drawn size (so it is never
/// blown up), rounded up to steps about 10% apart so that small size changes reuse the
/// same raster and a notable change (a resized window) makes a new one. 1..4096.
int RasterWidth(float drawnW, float drawnH, Vec2 natural);

/// The size an SVG drawing declares on its <svg> element, in pixels: its width and
/// height (unitless, px, pt, pc, in, cm or mm), else its viewBox. `problem` says why
/// there is none, that a side is larger than `maxSide`, or that the text holds more
/// than `maxNumbers` numbers (the library's time grows faster than a path's length);
/// read from the text alone, before the image library sees the file.
struct SvgSize {
  Vec2 size;
  std::string problem;
};
SvgSize DeclaredSvgSize(std::string_view svg, float maxSide, std::size_t maxNumbers = 6000);

/// SVG sprites from one folder (`<dir>/<name>.svg`), rasterised with SDL_image at the
/// size they are drawn and kept as textures while they are drawn. Missing or broken
/// files are logged once and then draw nothing.
class SpriteStore {
 public:
  SpriteStore(SDL_Renderer* renderer, std::string dir);
  SpriteStore(const SpriteStore&) = delete;
  SpriteStore& operator=(const SpriteStore&) = delete;

  /// The SVG's own size, or (0, 0) when the sprite cannot be loaded.
  Vec2 NaturalSize(const std::string& name);
  /// A texture of the sprite for drawing it at `drawnW` x `drawnH` output pixels, or
  /// null. Owned by the store; valid until the next EndFrame.
  SDL_Texture* Texture(const std::string& name, float drawnW, float drawnH);

  void EndFrame() { rasters_.EndFrame(); }
  /// Drops every texture (the renderer lost them).
  void Clear() { rasters_.Clear(); }
  std::size_t RasterCount() const { return rasters_.Size(); }

 private:
  struct Key {
    std::string name;
    int width = 0;
    // Ordered by hand: emscripten's libc++ has no <=> for strings.
    bool operator<(const Key& o) const { return std::tie(name, width) < std::tie(o.name, o.width); }
  };
  struct Info {
    bool ok = false;
    Vec2 natural;
    std::string svg;  ///< The file's text, read once.
  };
  const Info& Lookup(const std::string& name);

  SDL_Renderer* renderer_;
  std::string dir_;
  std::map<std::string, Info, std::less<>> infos_;
  FrameCache<Key, SDL_Texture*> rasters_;
};

}  // namespace sf::render

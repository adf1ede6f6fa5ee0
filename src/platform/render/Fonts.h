#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/render/FrameCache.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sf::render {

/// The font files the game's text is set in.
struct FontFiles {
  std::string regular;
  std::string bold;
};

/// Finds DejaVu Sans and DejaVu Sans Bold (or fontconfig's nearest match) through
/// fontconfig. False, with `error` saying what to install, when no font file is found.
bool FindFonts(FontFiles& out, std::string& error);

/// One line of text rasterised in white (the colour is applied when drawing), with
/// its outline when asked for.
struct TextTexture {
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;  ///< Null without outline.
  int w = 0;                        ///< Size of `fill`, output pixels.
  int h = 0;
  int outlinePixels = 0;            ///< How far `outline` reaches past `fill` on each side.
};

/// Fonts by pixel size and the textures of lines of text, kept while they are drawn:
/// a line is rasterised once and redrawn from its texture until its text, size,
/// weight or outline changes (colour is applied at drawing, so it costs nothing).
class TextStore {
 public:
  TextStore(SDL_Renderer* renderer, FontFiles files);
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  /// The texture for one line (no '\n'), or null for an empty line or a failure.
  /// Owned by the store; valid until the next EndFrame.
  const TextTexture* Line(const std::string& text, int pixelSize, bool bold, int outlinePixels);
  /// Line height in output pixels for a font size.
  int LineSkip(int pixelSize, bool bold);
  /// Width of one line in output pixels.
  int LineWidth(const std::string& text, int pixelSize, bool bold);

  void EndFrame() { lines_.EndFrame(); }
  void Clear() { lines_.Clear(); }
  std::size_t LineCount() const { return lines_.Size(); }

 private:
  struct LineKey {
    std::string text;
    int size = 0;
    bool bold = false;
    int outline = 0;
    // Ordered by hand: emscripten's libc++ has no <=> for strings.
    bool operator<(const LineKey& o) const {
      return std::tie(text, size, bold, outline) < std::tie(o.text, o.size, o.bold, o.outline);
    }
  };
  TTF_Font* Font(int pixelSize, bool bold, int outline);

  SDL_Renderer* renderer_;
  FontFiles files_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  FrameCache<LineKey, TextTexture> lines_;
};

}  // namespace sf::render

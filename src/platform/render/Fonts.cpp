/*
 * Finds the font files and turns lines of text into textures. FindFonts fills a FontFiles, from
 * the bundle in a browser build and through fontconfig elsewhere, and TextStore is built from it.
 * Line looks a text up in the lines_ cache and renders it only when the cache asks for it, opening
 * fonts through Font, which keeps each handle until the store is destroyed. The measuring methods
 * use the same handles but make no textures.
 */
#include "platform/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace sf::render {

namespace {

constexpr int kKeepFrames = 120;
#ifdef __EMSCRIPTEN__
constexpr const char* kBundledFontDir = "/fonts";
#endif

#ifndef __EMSCRIPTEN__
// Returns the path of the best match, or an empty string when there is none or it isn't a regular
// file. Fontconfig substitutes a near font for a missing family, so the result may be a different
// face.
std::string Match(const char* pattern) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    // The path belongs to match, so it is copied before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec) ? file : std::string();
}
#endif

void Release(TextTexture& t) {
  if (t.fill) SDL_DestroyTexture(t.fill);
  if (t.outline) SDL_DestroyTexture(t.outline);
  t = {};
}

// Glyphs are drawn white so that any colour can be multiplied in later; that is why the cache key
// needs no colour. The surface is freed even when no texture could be made from it. Returns null
// on failure, and otherwise the caller owns the texture.
SDL_Texture* White(SDL_Renderer* renderer, TTF_Font* font, const std::string& text) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace

bool FindFonts(FontFiles& out, std::string& error) {
#ifdef __EMSCRIPTEN__
  // A page has no fontconfig: the browser build bundles the two faces in its package.
  out.regular = kBundledFontDir + std::string("/DejaVuSans.ttf");
  out.bold = kBundledFontDir + std::string("/DejaVuSans-Bold.ttf");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(out.regular, ec) || !std::filesystem::is_regular_file(out.bold, ec)) {
    error = std::string("the bundled fonts are missing from ") + kBundledFontDir;
    return false;
  }
  return true;
#else
  if (!FcInit()) {
    error = "fontconfig could not start, so no font can be found for text (install fontconfig and fonts-dejavu-core)";
    return false;
  }
  out.regular = Match("DejaVu Sans");
  out.bold = Match("DejaVu Sans:bold");
  if (out.regular.empty() && out.bold.empty()) {
    error = "no font found through fontconfig for 'DejaVu Sans' (install fonts-dejavu-core)";
    return false;
  }
  // One face is enough to go on: it stands in for the missing one, so bold text may look regular
  // or the reverse.
  if (out.regular.empty()) out.regular = out.bold;
  if (out.bold.empty()) out.bold = out.regular;
  return true;
#endif
}

TextStore::TextStore(SDL_Renderer* renderer, FontFiles files)
    : renderer_(renderer), files_(std::move(files)), lines_(kKeepFrames, Release) {}

// The renderer and SDL_ttf must still be alive here, so the store has to go before either is shut
// down.
TextStore::~TextStore() {
  lines_.Clear();
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextStore::Font(int pixelSize, bool bold, int outline) {
  // Clamping before the key is built lets sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // The outline is a setting of the font handle itself, so each width gets its own handle; sharing
  // one would put outlines on plain text.
  const auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& file = bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) log::Error("cannot open font " + file + ": " + TTF_GetError());
  else if (outline > 0) TTF_SetFontOutline(font, outline);
  // A failed open is remembered too, so it is reported once rather than every frame.
  fonts_.emplace(key, font);
  return font;
}

// Returns null for an empty text, and the fill is required for a line to count as rendered. A
// failed outline is tolerated: the text then shows without one.
const TextTexture* TextStore::Line(const std::string& text, int pixelSize, bool bold, int outlinePixels) {
  // SDL_ttf makes no surface for an empty string; there is nothing to draw anyway.
  if (text.empty()) return nullptr;
  const LineKey key{text, pixelSize, bold, outlinePixels};
  return lines_.Get(key, [&](const LineKey& k, TextTexture& out) {
    TTF_Font* font = Font(k.size, k.bold, 0);
    if (!font) return false;
    out.fill = White(renderer_, font, k.text);
    if (!out.fill) return false;
    // These are the size of the fill alone; the outline texture is larger by the outline width on
    // each side.
    SDL_QueryTexture(out.fill, nullptr, nullptr, &out.w, &out.h);
    if (k.outline > 0) {
      if (TTF_Font* outlined = Font(k.size, k.bold, k.outline)) {
        out.outline = White(renderer_, outlined, k.text);
        out.outlinePixels = k.outline;
      }
    }
    return true;
  });
}

int TextStore::LineSkip(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold, 0);
  // Without a font the pixel size serves as a rough line height, so layout never gets zero.
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

// Gives 0 for an empty text and also when the font can't be opened or the text can't be measured.
// Outlines aren't included.
int TextStore::LineWidth(const std::string& text, int pixelSize, bool bold) {
  if (text.empty()) return 0;
  TTF_Font* font = Font(pixelSize, bold, 0);
  int w = 0;
  int h = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace sf::render

#include "platform/render/SpriteStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include "platform/core/AtomicFile.h"
#include "platform/core/FileNames.h"
#include "platform/core/Log.h"

namespace sf::render {

namespace {

constexpr int kKeepFrames = 240;
constexpr float kStep = 1.1f;

// Sprites are small drawings: the largest shipped is 11 KB and 512 x 288. A bigger file
// or declared size is refused before the image library sees it, since the library
// spends time on every path segment and memory on every declared pixel.
// Time in the library grows faster than the number of path points, so the numbers in the
// file are counted too (the most in a shipped sprite is about 1,400).
constexpr std::size_t kMaxSvgBytes = 128u << 10;
constexpr float kMaxSvgSide = 4096.0f;
constexpr std::size_t kMaxSvgNumbers = 6000;
constexpr int kMaxRasterSide = 4096;
// No number in a sprite comes near this (the largest shipped is 2000); far larger ones
// only make the library's loops long (a stroke's round joins are cut into more pieces
// the wider it is).
constexpr double kMaxSvgNumber = 100000.0;

SDL_Surface* Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

namespace {

// One number of a length attribute ("128", "128px", "2in") in pixels, or a negative
// number when it is not one this game accepts.
float LengthInPixels(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::string number(text.substr(i));
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end == number.c_str() || !std::isfinite(value) || value <= 0.0) return -1.0f;
  std::string unit(end);
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t')) unit.pop_back();
  double scale = -1.0;
  if (unit.empty() || unit == "px") scale = 1.0;
  else if (unit == "pt") scale = 96.0 / 72.0;
  else if (unit == "pc") scale = 16.0;
  else if (unit == "in") scale = 96.0;
  else if (unit == "cm") scale = 96.0 / 2.54;
  else if (unit == "mm") scale = 96.0 / 25.4;
  if (scale < 0.0 || value * scale > 1e9) return -1.0f;
  return static_cast<float>(value * scale);
}

// The value of attribute `name` in the tag text `tag`, or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
    std::size_t i = at + name.size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
    if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, close - i - 1);
  }
  return std::nullopt;
}

// The image library's reader goes wrong on two things no sprite needs, so they are
// refused before it sees them (found by fuzzing): a style sheet (a <style> element) with
// a bare "." selector makes it follow a null pointer, and a gradient with exactly one
// stop makes it read 255 stops past the one it has. The tags are found as the library
// finds them: from '<' to the next '>', names up to a space, "<!...>" and "<?...>"
// skipped, and a stop belongs to the gradient begun last, wherever it stands.
std::string ElementTheLibraryMisreads(std::string_view svg) {
  int gradients = 0;
  int stops = -1;  // of the gradient begun last; -1 before the first
  const auto oneStop = [&] { return stops == 1; };
  for (std::size_t open = svg.find('<'); open != std::string_view::npos; open = svg.find('<', open + 1)) {
    const std::size_t close = svg.find('>', open + 1);
    const std::string_view tag = svg.substr(open + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                      : close - open - 1);
    std::size_t i = 0;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    const bool ending = i < tag.size() && tag[i] == '/';
    std::size_t end = i;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end]))) ++end;
    const std::string_view name = tag.substr(i, end - i);
    if (!ending && name == "style") return "uses a style sheet (a <style> element), which sprites may not";
    if (!ending && (name == "linearGradient" || name == "radialGradient")) {
      if (oneStop()) break;
      ++gradients;
      stops = 0;
    } else if (!ending && name == "stop" && stops >= 0) {
      ++stops;
    }
    if (close == std::string_view::npos) break;
    open = close;
  }
  if (oneStop())
    return "has a gradient with a single stop (gradient " + std::to_string(gradients) +
           "), which the image library misreads; give it two";
  return {};
}

}  // namespace

SvgSize DeclaredSvgSize(std::string_view svg, float maxSide, std::size_t maxNumbers) {
  SvgSize out;
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < svg.size(); ++i)
    if (svg[i] >= '0' && svg[i] <= '9' && (i == 0 || svg[i - 1] < '0' || svg[i - 1] > '9')) ++numbers;
  if (numbers > maxNumbers) {
    out.problem = "is too detailed for a sprite (" + std::to_string(numbers) + " numbers, at most " +
                  std::to_string(maxNumbers) + ")";
    return out;
  }
  std::size_t open = svg.find("<svg");
  // "<svg" followed by a space, '/' or '>' (not "<svgfont").
  const auto endsName = [&](std::size_t at) {
    return at >= svg.size() || std::isspace(static_cast<unsigned char>(svg[at])) || svg[at] == '/' || svg[at] == '>';
  };
  while (open != std::string_view::npos && !endsName(open + 4)) open = svg.find("<svg", open + 4);
  if (open == std::string_view::npos) {
    out.problem = "is not an SVG drawing (no <svg> element)";
    return out;
  }
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) {
    out.problem = "is not an SVG drawing (its <svg> element is not closed)";
    return out;
  }
  const std::string_view tag = svg.substr(open, close - open);
  float w = -1.0f;
  float h = -1.0f;
  const auto width = Attribute(tag, "width");
  const auto height = Attribute(tag, "height");
  if (width && height) {
    w = LengthInPixels(*width);
    h = LengthInPixels(*height);
  } else if (const auto box = Attribute(tag, "viewBox")) {
    float values[4] = {0, 0, -1, -1};
    std::string text(*box);
    for (char& c : text)
      if (c == ',') c = ' ';
    const char* p = text.c_str();
    int count = 0;
    for (; count < 4; ++count) {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p || !std::isfinite(v) || std::fabs(v) > 1e9) break;
      values[count] = static_cast<float>(v);
      p = end;
    }
    if (count == 4) {
      w = values[2];
      h = values[3];
    }
  }
  if (!(w > 0.0f) || !(h > 0.0f)) {
    out.problem = "declares no usable size (width and height in px, or a viewBox)";
    return out;
  }
  if (w > maxSide || h > maxSide) {
    char text[96];
    std::snprintf(text, sizeof text, "declares a size of %.0f x %.0f, larger than %.0f x %.0f", w, h, maxSide, maxSide);
    out.problem = text;
    return out;
  }
  if (const std::string element = ElementTheLibraryMisreads(svg); !element.empty()) {
    out.problem = element;
    return out;
  }
  // A dash pattern is drawn one dash at a time, so a long path with short dashes hangs
  // the library (a 300-byte file took minutes); no sprite uses one.
  if (svg.find("stroke-dasharray") != std::string_view::npos) {
    out.problem = "uses a dash pattern (stroke-dasharray), which sprites may not";
    return out;
  }
  for (std::size_t i = 0; i < svg.size(); ++i) {
    const auto nameChar = [&](std::size_t at) {
      const unsigned char c = static_cast<unsigned char>(svg[at]);
      return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
    };
    if (svg[i] == '#') {  // a colour or a reference ("#f80", "url(#g12)"), not a number
      while (i + 1 < svg.size() && nameChar(i + 1)) ++i;
      continue;
    }
    const bool digit = svg[i] >= '0' && svg[i] <= '9';
    if (!digit && !(svg[i] == '.' && i + 1 < svg.size() && svg[i + 1] >= '0' && svg[i + 1] <= '9')) continue;
    // Digits in a name ("g12", "layer_2") are not numbers; a path command letter before
    // them ("M12") starts one.
    if (i > 0) {
      const unsigned char before = static_cast<unsigned char>(svg[i - 1]);
      if ((std::isalpha(before) && !std::strchr("MmLlHhVvCcSsQqTtAaZz", before)) || before == '_') {
        while (i + 1 < svg.size() && std::isalnum(static_cast<unsigned char>(svg[i + 1]))) ++i;
        continue;
      }
    }
    std::size_t end = i;
    while (end < svg.size() && ((svg[end] >= '0' && svg[end] <= '9') || svg[end] == '.')) ++end;
    if (end < svg.size() && (svg[end] == 'e' || svg[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < svg.size() && (svg[exponent] == '+' || svg[exponent] == '-')) ++exponent;
      if (exponent < svg.size() && svg[exponent] >= '0' && svg[exponent] <= '9') {
        end = exponent;
        while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
      }
    }
    const std::string number(svg.substr(i, end - i));
    const double value = std::strtod(number.c_str(), nullptr);
    if (!(value <= kMaxSvgNumber)) {
      const std::string shown = number.size() > 24 ? number.substr(0, 24) + "..." : number;
      out.problem = "holds the number " + shown + ", larger than any a sprite needs (at most 100000)";
      return out;
    }
    i = end - 1;
  }
  out.size = {w, h};
  return out;
}

int RasterWidth(float drawnW, float drawnH, Vec2 natural) {
  if (natural.x <= 0.0f || natural.y <= 0.0f) return 1;
  // Cover the drawn rectangle in both directions, so a stretched sprite is never
  // magnified along its longer stretch.
  const float scale = std::max(std::fabs(drawnW) / natural.x, std::fabs(drawnH) / natural.y);
  const float wanted = std::clamp(natural.x * scale, 1.0f, 4096.0f);
  const float step = std::ceil(std::log(wanted) / std::log(kStep) - 1e-4f);
  return std::clamp(static_cast<int>(std::ceil(std::pow(kStep, step) - 1e-3f)), 1, 4096);
}

SpriteStore::SpriteStore(SDL_Renderer* renderer, std::string dir)
    : renderer_(renderer), dir_(std::move(dir)), rasters_(kKeepFrames, [](SDL_Texture*& t) { SDL_DestroyTexture(t); }) {}

const SpriteStore::Info& SpriteStore::Lookup(const std::string& name) {
  if (auto it = infos_.find(name); it != infos_.end()) return it->second;
  Info info;
  if (!files::IsPlainName(name)) {
    log::Error("sprite '" + name + "': not a sprite name (letters, digits, '_' and '-' only)");
  } else {
    const std::string path = dir_ + "/" + name + ".svg";
    files::FileRead read = files::ReadWholeFile(path, kMaxSvgBytes);
    std::string problem;
    if (read.status != files::FileRead::Status::Ok) {
      problem = "cannot read " + path + (read.error.empty() ? "" : ": " + read.error);
    } else if (const std::string real = files::OutsideItsFolder(path); !real.empty()) {
      problem = "cannot read " + path + ": it is a link to " + real + ", outside the sprites folder";
    } else if (read.content.empty()) {
      problem = "cannot read " + path + ": it is empty";
    } else if (const SvgSize size = DeclaredSvgSize(read.content, kMaxSvgSide, kMaxSvgNumbers); !size.problem.empty()) {
      problem = path + " " + size.problem;
    } else {
      info.svg = std::move(read.content);
      info.natural = size.size;
      // A small raster shows whether the library can read it at all; real ones are
      // made at the size drawn.
      const int probeW = 8;
      const int probeH = std::clamp(static_cast<int>(std::lround(probeW * size.size.y / size.size.x)), 1, kMaxRasterSide);
      if (SDL_Surface* surface = Rasterise(info.svg, probeW, probeH)) {
        info.ok = true;
        SDL_FreeSurface(surface);
      } else {
        problem = path + " is not a readable SVG (" + SDL_GetError() + ")";
      }
    }
    if (!problem.empty()) log::Error("sprite '" + name + "': " + problem);
  }
  if (!info.ok) info.svg.clear();
  return infos_.emplace(name, std::move(info)).first->second;
}

Vec2 SpriteStore::NaturalSize(const std::string& name) {
  const Info& info = Lookup(name);
  return info.ok ? info.natural : Vec2{};
}

SDL_Texture* SpriteStore::Texture(const std::string& name, float drawnW, float drawnH) {
  const Info& info = Lookup(name);
  if (!info.ok) return nullptr;
  const Key key{name, RasterWidth(drawnW, drawnH, info.natural)};
  SDL_Texture** texture = rasters_.Get(key, [&](const Key& k, SDL_Texture*& out) {
    // Both sides bounded: a tall, thin sprite must not get a raster taller than any screen.
    int width = k.width;
    int height = std::max(1, static_cast<int>(std::lround(width * info.natural.y / info.natural.x)));
    if (height > kMaxRasterSide) {
      height = kMaxRasterSide;
      width = std::max(1, static_cast<int>(std::lround(height * info.natural.x / info.natural.y)));
    }
    SDL_Surface* surface = Rasterise(info.svg, width, height);
    if (!surface) return false;
    out = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out != nullptr;
  });
  return texture ? *texture : nullptr;
}

}  // namespace sf::render

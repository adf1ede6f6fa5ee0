// SVG sprites as the game loads them: the bounds on the text first, then the image
// library at the small probe size the game uses (real rasters follow the drawn size).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/SpriteStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // SDL keeps its error text in a buffer made at the first error and kept for the
  // process: made here before the first input, so that it is not counted as a leak.
  static const bool errorBufferMade = (SDL_SetError("none"), true);
  (void)errorBufferMade;
  if (size > (128u << 10)) return 0;  // the game refuses larger files unread
  std::string svg(reinterpret_cast<const char*>(data), size);
  // The library's own code is not instrumented, so coverage cannot lead the fuzzer to
  // files it reads; most mutants of a whole file break its <svg> element and stop at
  // the bounds. A body without one is drawn inside a small element of its own, which
  // is still a file the game could load, so nearly every input reaches the library.
  if (svg.find("<svg") == std::string::npos)
    svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)" + svg + "</svg>";
  const sf::render::SvgSize declared = sf::render::DeclaredSvgSize(svg, 4096.0f);
  if (!declared.problem.empty()) return 0;
  const int height = std::clamp(static_cast<int>(std::lround(8.0f * declared.size.y / declared.size.x)), 1, 4096);
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 8, height)) SDL_FreeSurface(surface);
  SDL_RWclose(rw);
  return 0;
}

#include "platform/render/SpriteStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/FileNames.h"
#include "platform/core/Log.h"

namespace sf::render {

namespace {

constexpr int kKeepFrames = 240;
constexpr float kStep = 1.1f;

SDL_Surface* Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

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
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    info.svg = text.str();
    if (!in || info.svg.empty()) {
      log::Error("sprite '" + name + "': cannot read " + path);
    } else if (SDL_Surface* surface = Rasterise(info.svg, 0, 0)) {
      info.ok = true;
      info.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
      SDL_FreeSurface(surface);
    } else {
      log::Error("sprite '" + name + "': " + path + " is not a readable SVG (" + SDL_GetError() + ")");
    }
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
    const int height = std::max(1, static_cast<int>(std::lround(k.width * info.natural.y / info.natural.x)));
    SDL_Surface* surface = Rasterise(info.svg, k.width, height);
    if (!surface) return false;
    out = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out != nullptr;
  });
  return texture ? *texture : nullptr;
}

}  // namespace sf::render

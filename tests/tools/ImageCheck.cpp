// image_check: compares two screenshots of the game for content, for the window check
// of the shipped program (scripts/window-check).
//
//   image_check BEFORE.png AFTER.png
//
// Passes (exit 0) when both pictures have the same size, at least 640x360, each shows
// a picture rather than a plain fill (many colours), and they differ over a good part
// of the screen, as a menu and a level do. Otherwise prints what was wrong and exits 1;
// exit 2 for a file that cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <set>

namespace {

struct Picture {
  SDL_Surface* surface = nullptr;
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
};

bool Load(const char* path, Picture& out) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) {
    std::fprintf(stderr, "image_check: cannot read %s: %s\n", path, IMG_GetError());
    return false;
  }
  out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return out.surface != nullptr;
}

Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  Uint32 p;
  std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  return p;
}

/// Colours in 4-bit buckets per channel, sampled every other pixel.
std::size_t Colours(const SDL_Surface* s) {
  std::set<Uint32> buckets;
  for (int y = 0; y < s->h; y += 2)
    for (int x = 0; x < s->w; x += 2) buckets.insert(PixelAt(s, x, y) & 0x00F0F0F0u);
  return buckets.size();
}

int Channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFFu); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: image_check BEFORE.png AFTER.png\n");
    return 2;
  }
  Picture before, after;
  if (!Load(argv[1], before) || !Load(argv[2], after)) return 2;
  const SDL_Surface* a = before.surface;
  const SDL_Surface* b = after.surface;
  bool ok = true;
  if (a->w != b->w || a->h != b->h) {
    std::printf("image_check: sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  if (a->w < 640 || a->h < 360) {
    std::printf("image_check: %dx%d is smaller than the window can be\n", a->w, a->h);
    ok = false;
  }
  constexpr std::size_t kMinColours = 24;
  for (const auto& [name, s] : {std::pair{argv[1], a}, std::pair{argv[2], b}}) {
    const std::size_t colours = Colours(s);
    std::printf("image_check: %s: %dx%d, %zu colours\n", name, s->w, s->h, colours);
    if (colours < kMinColours) {
      std::printf("image_check: %s is nearly a plain fill (%zu colours, fewer than %zu)\n", name, colours, kMinColours);
      ok = false;
    }
  }
  long differing = 0;
  long total = 0;
  for (int y = 0; y < a->h; y += 2) {
    for (int x = 0; x < a->w; x += 2) {
      const Uint32 p = PixelAt(a, x, y);
      const Uint32 q = PixelAt(b, x, y);
      int d = 0;
      for (int shift : {0, 8, 16}) d += std::abs(Channel(p, shift) - Channel(q, shift));
      if (d > 48) ++differing;
      ++total;
    }
  }
  const double share = total ? static_cast<double>(differing) / static_cast<double>(total) : 0.0;
  std::printf("image_check: %.1f %% of the screen differs\n", share * 100.0);
  if (share < 0.2) {
    std::printf("image_check: the pictures are nearly the same (less than 20 %% differs)\n");
    ok = false;
  }
  return ok ? 0 : 1;
}

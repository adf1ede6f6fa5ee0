#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Letterbox.h"

namespace sf::render {
namespace {

struct Case {
  int w;
  int h;
  float scale;
  int x, y, vw, vh;
};

// Windows of several shapes: exact 16:9, wider (pillarbox), taller (letterbox),
// portrait phones and odd sizes whose bars cannot split evenly.
const Case kCases[] = {
    {1920, 1080, 1.0f, 0, 0, 1920, 1080},   {1280, 720, 2.0f / 3.0f, 0, 0, 1280, 720},
    {2560, 1080, 1.0f, 320, 0, 1920, 1080}, {1024, 768, 1024.0f / 1920.0f, 0, 96, 1024, 576},
    {1080, 1920, 0.5625f, 0, 656, 1080, 607}, {801, 601, 801.0f / 1920.0f, 0, 75, 801, 450},
    {3840, 2160, 2.0f, 0, 0, 3840, 2160},   {1000, 300, 300.0f / 1080.0f, 233, 0, 533, 300},
};

TEST(Letterbox, ViewportForWindowShapes) {
  for (const Case& c : kCases) {
    const Letterbox box = Letterbox::ForOutput(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.w, c.vw);
    EXPECT_EQ(box.h, c.vh);
    // Bars are even on both sides, to the pixel that cannot split.
    EXPECT_LE(std::abs((c.w - box.x - box.w) - box.x), 1);
    EXPECT_LE(std::abs((c.h - box.y - box.h) - box.y), 1);
  }
}

TEST(Letterbox, AgreesWithSdlLogicalSize) {
  // SDL letterboxes the drawing and maps the mouse; our maths must land on the same
  // pixels, or sprites are rasterised at the wrong size and screenshots misread.
  for (const Case& c : kCases) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_RenderSetLogicalSize(renderer, 1920, 1080);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    float sx = 0;
    float sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    const Letterbox box = Letterbox::ForOutput(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(box.scale, sx);
    // SDL keeps the viewport in logical units, i.e. output pixels divided by the scale.
    EXPECT_NEAR(static_cast<float>(viewport.x) * sx, static_cast<float>(box.x), sx + 0.01f);
    EXPECT_NEAR(static_cast<float>(viewport.y) * sy, static_cast<float>(box.y), sy + 0.01f);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

TEST(Letterbox, VirtualAndOutputPointsRoundTrip) {
  for (const Case& c : kCases) {
    const Letterbox box = Letterbox::ForOutput(c.w, c.h);
    for (Vec2 v : {Vec2{0, 0}, Vec2{1920, 1080}, Vec2{960, 540}, Vec2{13.5f, 1000}}) {
      const Vec2 p = box.VirtualToOutput(v);
      const Vec2 back = box.OutputToVirtual(p);
      EXPECT_NEAR(back.x, v.x, 1e-3f);
      EXPECT_NEAR(back.y, v.y, 1e-3f);
    }
    // The virtual corners sit on the edges of the content, inside the window.
    const Vec2 bottomRight = box.VirtualToOutput(Vec2{1920, 1080});
    EXPECT_NEAR(bottomRight.x, static_cast<float>(box.x + box.w), 1.0f);
    EXPECT_NEAR(bottomRight.y, static_cast<float>(box.y + box.h), 1.0f);
    EXPECT_LE(bottomRight.x, static_cast<float>(c.w) + 0.01f);
    EXPECT_LE(bottomRight.y, static_cast<float>(c.h) + 0.01f);
  }
  // A click in the bar lies outside the virtual screen.
  const Letterbox box = Letterbox::ForOutput(1024, 768);
  EXPECT_LT(box.OutputToVirtual({500, 10}).y, 0.0f);
  // Degenerate sizes (minimised window) give a usable box, not a division by zero.
  const Letterbox tiny = Letterbox::ForOutput(0, 0);
  EXPECT_GT(tiny.scale, 0.0f);
}

}  // namespace
}  // namespace sf::render

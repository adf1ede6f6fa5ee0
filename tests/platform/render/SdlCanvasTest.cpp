/*
 * Checks the SDL canvas by the pixels it leaves on a memory surface. The fixture writes small SVGs
 * to a temporary directory, then opens a surface, a renderer and a canvas on them with a frame
 * already begun. Tests draw in virtual 1920 x 1080 units and read output pixels back through At
 * and Count, so expected positions have the scale and the black bars worked in. NextFrame
 * separates one drawing from the next, and the canvas's raster counts show what its caches hold.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/SdlCanvas.h"

namespace sf::render {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// A software renderer on a surface: the real SDL canvas without a window or display.
class SdlCanvasTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves SetUp early, and TearDown still runs, so the members it releases must
  // be null until they are set.
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::string error;
    ASSERT_TRUE(FindFonts(fonts, error)) << error;
    // The process id keeps test processes running side by side out of each other's files.
    dir = fs::temp_directory_path() / ("sf-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each unnamed stream closes at the end of its statement, so the files are complete before the
    // canvas looks for them.
    std::ofstream(dir / "square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
           R"(<rect width="100" height="100" fill="#2080f0"/></svg>)";
    std::ofstream(dir / "wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="50"><rect width="200" height="50" fill="#f0f0f0"/></svg>)";
    std::ofstream(dir / "broken.svg") << "this is not a picture";
    Open(1024, 768);
  }
  // Order matters: the canvas goes while its renderer still exists, the renderer before the
  // surface it draws on, and TTF_Quit only after the canvas is gone.
  void TearDown() override {
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    TTF_Quit();
    fs::remove_all(dir);
  }

  // Safe to call again within a test: it releases the previous canvas, renderer and surface in
  // dependency order, and the test carries on with a new canvas of the given size.
  void Open(int w, int h) {
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    canvas = std::make_unique<SdlCanvas>(renderer, dir.string(), fonts);
    canvas->BeginFrame();
  }

  // Takes output pixels, not virtual units, and checks no bounds. Rows are stepped by pitch in
  // bytes, since a row can be wider than its pixels; reading whole Uint32 values relies on the
  // 32-bit format chosen in Open.
  Rgb At(int x, int y) const {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    Uint8 r, g, b;
    SDL_GetRGB(row[x], surface->format, &r, &g, &b);
    return {r, g, b};
  }
  // Pixels in an output rectangle that match a predicate.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F f) const {
    // The upper bounds are excluded, so (0, 0, w, h) is the whole surface.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += f(At(x, y)) ? 1 : 0;
    return n;
  }
  // Even one channel at 1 counts as drawn, so faint ink is caught too.
  int NonBlack() const {
    return Count(0, 0, surface->w, surface->h, [](Rgb p) { return p.r + p.g + p.b > 0; });
  }
  // Brings a clean picture: the tests rely on ink from the previous frame being gone.
  void NextFrame() {
    canvas->EndFrame();
    canvas->BeginFrame();
  }

  FontFiles fonts;
  fs::path dir;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlCanvas> canvas;
};

TEST_F(SdlCanvasTest, TextTakesItsColourAndIsRasterisedOnlyWhenItsLookChanges) {
  // 1024 x 768: scale 0.5333, the virtual screen starts 96 pixels down.
  const ScreenRect box{0, 0, 1920, 1080};
  TextStyle style;
  style.size = 120;
  style.colour = {1, 0, 0, 1};
  canvas->DrawText("Snackfall", box, style);
  // Strict limits: antialiased edge pixels, blended towards black, match neither colour.
  const auto red = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  const auto blue = [](Rgb p) { return p.b > 200 && p.r < 60 && p.g < 60; };
  EXPECT_GT(Count(0, 0, 1024, 768, red), 200);
  // Centred: the ink is around the middle of the output, not in the bars.
  EXPECT_EQ(Count(0, 0, 1024, 96, red), 0);
  // 200 columns either side of 512 and 50 rows either side of 384, the centre of the output.
  EXPECT_GT(Count(312, 334, 712, 434, red), 200);
  EXPECT_EQ(canvas->TextLineCount(), 1u);

  NextFrame();
  style.colour = {0, 0, 1, 1};
  canvas->DrawText("Snackfall", box, style);
  EXPECT_GT(Count(0, 0, 1024, 768, blue), 200);
  EXPECT_EQ(Count(0, 0, 1024, 768, red), 0);
  // The count would be 2 if colour were part of what identifies a rasterised line.
  EXPECT_EQ(canvas->TextLineCount(), 1u) << "a colour change must not rasterise the text again";

  NextFrame();
  canvas->DrawText("Snackfall!", box, style);
  style.size = 60;
  canvas->DrawText("Snackfall!", box, style);
  // Three lines are held: "Snackfall" at 120 from the earlier frames, and "Snackfall!" at 120 and
  // at 60.
  EXPECT_EQ(canvas->TextLineCount(), 3u);
  // Lines not drawn for a while are released; the ones still drawn stay.
  for (int i = 0; i < 200; ++i) {
    NextFrame();
    canvas->DrawText("Snackfall!", box, style);
  }
  // Only "Snackfall!" at 60 was drawn in those 200 frames, so the other two must have been
  // dropped.
  EXPECT_EQ(canvas->TextLineCount(), 1u);
}

TEST_F(SdlCanvasTest, EmptyTextDrawsNothing) {
  TextStyle style;
  // With an outline set, both the outline and the fill have to cope with empty text.
  style.outline = {1, 1, 1, 1};
  // The newline strings consist of empty lines alone; SDL_ttf reports an error for text of zero
  // width, so such lines need handling of their own.
  for (const char* text : {"", "\n", "\n\n"}) {
    canvas->DrawText(text, {0, 0, 1920, 1080}, style);
    canvas->DrawTextAt(text, {960, 540}, style);
    // Only the width is pinned down; the height of empty text is left open.
    EXPECT_EQ(canvas->MeasureText(text, style).x, 0.0f) << '"' << text << '"';
  }
  EXPECT_EQ(NonBlack(), 0);
}

TEST_F(SdlCanvasTest, LinesAndAlignment) {
  TextStyle style;
  style.size = 80;
  style.align = Align::Left;
  const Vec2 one = canvas->MeasureText("Wide line", style);
  const Vec2 two = canvas->MeasureText("Wide line\nx", style);
  // The widest line sets the width, so the short second line adds nothing.
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_NEAR(two.y, 2 * one.y, 1.0f);
  // Left-aligned ink starts at the box's left edge, right-aligned ends at its right.
  canvas->DrawText("Left", {0, 0, 1920, 1080}, style);
  const auto ink = [](Rgb p) { return p.r > 128; };
  // Rows 96 to 672 are the picture between the bars: 1080 x 0.5333 = 576 rows.
  EXPECT_GT(Count(0, 96, 100, 672, ink), 20);
  EXPECT_EQ(Count(924, 96, 1024, 672, ink), 0);
  NextFrame();
  style.align = Align::Right;
  canvas->DrawText("Right", {0, 0, 1920, 1080}, style);
  EXPECT_EQ(Count(0, 96, 100, 672, ink), 0);
  EXPECT_GT(Count(904, 96, 1024, 672, ink), 20);
}

TEST_F(SdlCanvasTest, OutlineDrawnAroundTheText) {
  TextStyle style;
  style.size = 160;
  style.colour = {1, 1, 1, 1};
  style.outline = {0, 1, 0, 1};
  canvas->DrawText("O", {0, 0, 1920, 1080}, style);
  // White fill has high green as well; the low red limit is what singles out the outline.
  EXPECT_GT(Count(0, 0, 1024, 768, [](Rgb p) { return p.g > 200 && p.r < 60; }), 50);
  EXPECT_GT(Count(0, 0, 1024, 768, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 50);
}

TEST_F(SdlCanvasTest, SpritesRasterisedAtTheirDrawnSizeAndReusedForSmallChanges) {
  EXPECT_EQ(canvas->SpriteSize({"square"}), (Vec2{100, 100}));
  EXPECT_EQ(canvas->SpriteSize({"wide"}), (Vec2{200, 50}));
  canvas->DrawSprite({"square"}, {0, 0, 375, 375}, {1, 1, 1, 1}, 0, false);  // 200 output pixels
  // The sprite covers its rectangle: output (0,96) to (200,296) in the SVG's blue.
  const Rgb inside = At(100, 196);
  EXPECT_NEAR(inside.r, 0x20, 2);
  EXPECT_NEAR(inside.b, 0xf0, 2);
  // Ten pixels beyond the sprite's right edge at 200, where the background is still black.
  EXPECT_EQ(At(210, 196).b, 0);
  EXPECT_EQ(canvas->SpriteRasterCount(), 1u);
  NextFrame();
  // 380 units come to about 202.7 output pixels against the 200 already rasterised.
  canvas->DrawSprite({"square"}, {0, 0, 380, 380}, {1, 1, 1, 1}, 0, false);
  EXPECT_EQ(canvas->SpriteRasterCount(), 1u) << "a 1% change reuses the raster";
  // The window grew: the same sprite is drawn twice as big and rasterised anew.
  Open(2048, 1536);
  // The scale is now 2048 / 1920 = 1.0667, so 375 units cover 400 output pixels, and the bars are
  // (1536 - 1152) / 2 = 192 pixels high. The count is 1 again because Open made a new canvas.
  canvas->DrawSprite({"square"}, {0, 0, 375, 375}, {1, 1, 1, 1}, 0, false);
  EXPECT_EQ(canvas->SpriteRasterCount(), 1u);
  // Inside the sprite only at the new size: it spans columns 0 to 400 and rows 192 to 592.
  EXPECT_NEAR(At(390, 400).b, 0xf0, 2);
  // Tint multiplies.
  NextFrame();
  canvas->DrawSprite({"square"}, {0, 0, 375, 375}, {1, 0, 0, 1}, 0, false);
  // The red tint multiplies blue 0xf0 by 0 and red 0x20 by 1.
  EXPECT_EQ(At(100, 400).b, 0);
  EXPECT_NEAR(At(100, 400).r, 0x20, 2);
}

TEST_F(SdlCanvasTest, BadSpriteNamesDrawNothingAndAreReportedOnce) {
  // Quiet mode still fills the history, which the count below depends on.
  log::SetQuiet(true);
  log::ClearHistory();
  for (int i = 0; i < 3; ++i)
    for (const char* name : {"../square", "missing", "broken", "dir/square", ".hidden"})
      canvas->DrawSprite({name}, {0, 0, 1920, 1080}, {1, 1, 1, 1}, 0, false);
  log::SetQuiet(false);
  EXPECT_EQ(NonBlack(), 0);
  // Fifteen draws but five lines: the second and third rounds must add no report.
  EXPECT_EQ(log::History().size(), 5u);
  EXPECT_EQ(canvas->SpriteSize({"../square"}), (Vec2{}));
}

// A 103-byte SVG declaring 20000 x 20000 once cost 1.7 GB at start, and a 2.9 MB one with
// one long path hung the first draw: both are refused before the image library sees
// them, and a tall, thin sprite gets a raster no taller than the largest allowed.
TEST_F(SdlCanvasTest, OversizedSvgsAreRefusedBeforeTheImageLibraryAndRastersStayBounded) {
  std::ofstream(dir / "huge.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)"
                                     R"(<rect width="20000" height="20000" fill="#fff"/></svg>)";
  {
    // The inner block closes the stream, so the whole file is written before the canvas opens it.
    std::ofstream out(dir / "long.svg");
    out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><path d="M0 0)";
    // Each step writes at least five bytes, so 300000 of them go far past the 131072-byte limit.
    for (int i = 0; i < 300000; ++i) out << " L" << (i % 100) << ' ' << (i * 7 % 100);
    out << R"(" stroke="#fff"/></svg>)";
  }
  std::ofstream(dir / "pole.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="4000">)"
                                     R"(<rect width="1" height="4000" fill="#fff"/></svg>)";
  log::SetQuiet(true);
  log::ClearHistory();
  canvas->DrawSprite({"huge"}, {0, 0, 100, 100}, {1, 1, 1, 1}, 0, false);
  canvas->DrawSprite({"long"}, {0, 0, 100, 100}, {1, 1, 1, 1}, 0, false);
  log::SetQuiet(false);
  EXPECT_EQ(NonBlack(), 0);
  // Fatal on a mismatch, because the checks below index both entries.
  ASSERT_EQ(log::History().size(), 2u);
  EXPECT_NE(log::History()[0].find("huge.svg declares a size of 20000 x 20000, larger than 4096 x 4096"),
            std::string::npos) << log::History()[0];
  EXPECT_NE(log::History()[1].find("long.svg: it is larger than 131072 bytes"), std::string::npos)
      << log::History()[1];
  EXPECT_EQ(canvas->SpriteSize({"huge"}), (Vec2{}));

  // 4000 is under the 4096 limit, so the file is accepted at its declared size.
  EXPECT_EQ(canvas->SpriteSize({"pole"}), (Vec2{1, 4000}));
  // 1000 units are about 533 output pixels. Scaling the 1-pixel width up to that would make the
  // raster about 2.1 million rows high, so the height has to cap it.
  canvas->DrawSprite({"pole"}, {0, 0, 1000, 1000}, {1, 1, 1, 1}, 0, false);
  EXPECT_EQ(canvas->SpriteRasterCount(), 1u) << "drawn all the same, from a bounded raster";
}

TEST_F(SdlCanvasTest, RoundShapesHaveSoftCornersAndSolidMiddles) {
  canvas->FillRoundedRect({0, 0, 1920, 1080}, 300, {1, 1, 1, 1});
  // One pixel in from the picture's corner at (0, 96). The 300-unit radius is 160 output pixels,
  // so this point lies well outside the arc.
  EXPECT_EQ(At(1, 97).r, 0) << "corner cut off";
  EXPECT_EQ(At(512, 384).r, 255);
  // The same row halfway along the top edge, past both rounded corners, is solid.
  EXPECT_EQ(At(512, 97).r, 255);
  NextFrame();
  canvas->FillCircle({960, 540}, 300, {0, 1, 0, 0.5f});
  // Half-transparent green over black: 0.5 x 255 is about 128.
  EXPECT_NEAR(At(512, 384).g, 128, 2);
  // The circle's radius is 160 output pixels, so 170 to the left of its centre is outside.
  EXPECT_EQ(At(512 - 170, 384).g, 0);
}

TEST_F(SdlCanvasTest, ScreenshotShowsTheFrameWithItsBars) {
  canvas->FillRect({0, 0, 1920, 1080}, {1, 0, 0, 1});
  const std::string path = (dir / "shot.png").string();
  std::string error;
  ASSERT_TRUE(canvas->SavePng(path, error)) << error;
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 1024);
  EXPECT_EQ(shot->h, 768);
  // A fixed three-byte format lets the lambda index by x * 3 in red, green, blue order, whatever
  // format the PNG was loaded in.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
  const auto pixel = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(512, 50).r, 0);     // top bar
  EXPECT_EQ(pixel(512, 700).r, 0);    // bottom bar
  EXPECT_EQ(pixel(512, 384).r, 255);  // picture
  EXPECT_EQ(pixel(5, 100).r, 255);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(shot);
  // Drawing goes on after the screenshot with the letterbox in place.
  NextFrame();
  canvas->FillRect({0, 0, 1920, 1080}, {0, 0, 1, 1});
  EXPECT_EQ(At(512, 50).b, 0);
  EXPECT_EQ(At(512, 384).b, 255);
  // The parent directory does not exist, so saving must fail and the error must name the path.
  EXPECT_FALSE(canvas->SavePng((dir / "no-such-dir" / "x.png").string(), error));
  EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
}

}  // namespace
}  // namespace sf::render

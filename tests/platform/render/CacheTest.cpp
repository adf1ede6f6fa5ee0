#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FrameCache.h"
#include "platform/render/SpriteStore.h"

namespace sf::render {
namespace {

TEST(FrameCache, MakesOnceKeepsWhileUsedReleasesWhenStale) {
  std::vector<std::string> released;
  FrameCache<std::string, std::string> cache(3, [&](std::string& v) { released.push_back(v); });
  int made = 0;
  const auto make = [&](const std::string& key, std::string& out) {
    ++made;
    out = "tex:" + key;
    return true;
  };
  EXPECT_EQ(*cache.Get("a", make), "tex:a");
  EXPECT_EQ(*cache.Get("a", make), "tex:a");
  EXPECT_EQ(made, 1);
  cache.Get("b", make);
  for (int frame = 0; frame < 3; ++frame) {
    cache.EndFrame();
    cache.Get("a", make);  // still drawn every frame
  }
  EXPECT_TRUE(released.empty());
  cache.EndFrame();
  EXPECT_EQ(released, (std::vector<std::string>{"tex:b"}));
  EXPECT_EQ(cache.Size(), 1u);
  // A released key is made again when asked for.
  cache.Get("b", make);
  EXPECT_EQ(made, 3);
  // A failed make is not remembered.
  EXPECT_EQ(cache.Get("bad", [](const std::string&, std::string&) { return false; }), nullptr);
  EXPECT_EQ(cache.Size(), 2u);
  cache.Clear();
  EXPECT_EQ(released.size(), 3u);
  EXPECT_EQ(cache.Size(), 0u);
}

TEST(RasterWidth, CoversTheDrawnSizeInSteps) {
  const Vec2 square{100, 100};
  const Vec2 wide{200, 50};
  struct Case {
    float w, h;
    Vec2 natural;
  };
  for (const Case& c : {Case{200, 200, square}, Case{10, 10, square}, Case{1000, 250, wide},
                        Case{100, 300, wide}, Case{3, 900, square}, Case{1.5f, 1.5f, square}}) {
    const int width = RasterWidth(c.w, c.h, c.natural);
    const float height = static_cast<float>(width) * c.natural.y / c.natural.x;
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_GE(static_cast<float>(width) + 0.5f, c.w);
    EXPECT_GE(height + 0.5f, c.h);
    // Never much more than needed: at most one step (10%) and a pixel beyond.
    EXPECT_LE(static_cast<float>(width), std::max(c.w, c.h * c.natural.x / c.natural.y) * 1.1f + 1.0f);
  }
  // Small changes land in the same step; a notable one does not.
  EXPECT_EQ(RasterWidth(200, 200, square), RasterWidth(203, 203, square));
  EXPECT_NE(RasterWidth(200, 200, square), RasterWidth(260, 260, square));
  EXPECT_EQ(RasterWidth(100000, 100000, square), 4096);
  EXPECT_EQ(RasterWidth(0, 0, square), 1);
  EXPECT_EQ(RasterWidth(10, 10, Vec2{}), 1);
}

}  // namespace
}  // namespace sf::render

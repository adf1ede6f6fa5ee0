// The showcase scene as shipped: it loads through the content loader, draws every
// kind of thing the renderer knows, and its buttons and joystick do what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/app/showcase/Showcase.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/input/Joystick.h"
#include "platform/input/Registration.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Registration.h"
#include "platform/ui/Widgets.h"
#include "render/RecordingCanvas.h"
#include "render/ShowcaseFixture.h"

namespace sf {
namespace {

using test::RecordingCanvas;

// Runs the shipped scene in a real world that draws to a recorder. Nothing is drawn until a test
// calls Frame, so a change made by a press or a push has to be followed by one before canvas shows
// it.
class ShowcaseScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(test::LoadShowcase(world, error)) << error;
    render::Install(world).SetCanvas(&canvas);
  }
  void Frame() {
    // Leaves just the newest frame in the recorder; pointers from an earlier Find are invalid from
    // here on.
    canvas.ops.clear();
    world.Frame(1.0f / 60.0f);
  }
  Button& ButtonNamed(const char* name) {
    GameObject* o = world.FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<Button>();
  }

  EngineWorld world;
  RecordingCanvas canvas;
};

TEST_F(ShowcaseScene, DrawsTheWorldBackToFrontAndEveryWidget) {
  Frame();
  EXPECT_EQ(canvas.Names("sprite").size() >= 6, true);
  // Hides the fixture's world within this test. It collects what remains once the sprites used by
  // the widgets are filtered out, in drawing order, so the comparison below also checks the order
  // from back to front.
  std::vector<std::string> world;
  for (const std::string& s : canvas.Names("sprite"))
    if (s.rfind("showcase_stick", 0) != 0 && s != "showcase_button" && s != "showcase_apple") world.push_back(s);
  EXPECT_EQ(world, (std::vector<std::string>{"showcase_sun", "showcase_hills", "showcase_ground", "showcase_critter",
                                             "showcase_pear"}));
  const auto texts = canvas.Names("text");
  for (const char* t : {"Snackfall showcase", "Image", "Swap", "Slider", "50%", "-10", "+10", "Show panel"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "A panel"), texts.end()) << "the panel starts hidden";
  // Labels come in several sizes and colours.
  std::vector<float> sizes;
  // Gathers the distinct font sizes; the linear search is enough for a handful of labels.
  for (const auto& op : canvas.ops)
    if (op.kind == "text" && std::find(sizes.begin(), sizes.end(), op.style.size) == sizes.end())
      sizes.push_back(op.style.size);
  EXPECT_GE(sizes.size(), 4u);
  EXPECT_GE(canvas.Names("round").size(), 3u) << "two panels and the slider";
  EXPECT_GE(canvas.Names("rect").size(), 5u) << "background and the colour chips";
}

TEST_F(ShowcaseScene, ButtonsSwapTheImageNudgeTheSliderAndShowThePanel) {
  Frame();
  auto* image = world.FindIncludingInactive("SwapImage")->GetComponent<Image>();
  ASSERT_EQ(image->sprite.name, "showcase_apple");
  ButtonNamed("SwapButton").Press();
  EXPECT_EQ(image->sprite.name, "showcase_pear");
  ButtonNamed("SwapButton").Press();
  // Three presses in all lead back to the apple, and the first did not, so the cycle has three
  // pictures.
  ButtonNamed("SwapButton").Press();
  EXPECT_EQ(image->sprite.name, "showcase_apple") << "wraps round";

  // Seven steps of 10 from 50% would reach 120%, so the value has to stop at 1.
  for (int i = 0; i < 7; ++i) ButtonNamed("Plus").Press();
  Frame();
  EXPECT_FLOAT_EQ(world.FindIncludingInactive("SliderBar")->GetComponent<Slider>()->value, 1.0f);
  EXPECT_NE(canvas.Find("100%"), nullptr);
  // One step down from the limit gives 90%; had the overshoot been kept, it would still read 100%
  // or more.
  ButtonNamed("Minus").Press();
  Frame();
  EXPECT_NE(canvas.Find("90%"), nullptr);

  ButtonNamed("ShowPanel").Press();
  Frame();
  ASSERT_NE(canvas.Find("A panel"), nullptr);
  // The panel draws over everything else of the UI.
  const auto at = [&](const char* what) { return canvas.Find(what) - canvas.ops.data(); };
  EXPECT_GT(at("A panel"), at("Show panel"));
  ButtonNamed("HidePanel").Press();
  Frame();
  EXPECT_EQ(canvas.Find("A panel"), nullptr);
}

TEST_F(ShowcaseScene, JoystickWalksTheCritterAndTurnsIt) {
  auto* stick = world.FindIncludingInactive("Stick")->GetComponent<Joystick>();
  GameObject* critter = world.Find("Critter");
  ASSERT_NE(critter, nullptr);
  const float x0 = critter->GetTransform().Position().x;
  // A push stays in force until the next SetPush, so one call drives all the frames that follow.
  stick->SetPush({1, 0});  // the player pushes right
  // Half a second at 60 frames per second.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_GT(critter->GetTransform().Position().x, x0 + 1.0f);
  EXPECT_FALSE(canvas.Find("showcase_critter")->flipX);
  stick->SetPush({-1, 0});
  // A full second to the left, twice the time spent going right, so the critter ends up left of
  // where it began.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(critter->GetTransform().Position().x, x0);
  EXPECT_TRUE(canvas.Find("showcase_critter")->flipX) << "walking left, it faces left";
  // Knob drawn where the stick is pushed: left of the base's centre.
  const auto base = std::find_if(canvas.ops.begin(), canvas.ops.end(),
                                 [](const auto& op) { return op.what == "showcase_stick_base"; });
  const auto* knob = canvas.Find("showcase_stick_knob");
  ASSERT_TRUE(base != canvas.ops.end() && knob);
  // Compares the midpoints of the two rectangles, as knob and base may differ in size; the 50-unit
  // margin rules out a knob that barely moved.
  EXPECT_LT(knob->rect.x + knob->rect.w / 2, base->rect.x + base->rect.w / 2 - 50);
  // Pushed up for long, it stops at the top of its box.
  stick->SetPush({0, 1});
  // Five seconds, ample time to reach the limit; the critter then rests on it exactly, whatever
  // the size of its last step.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_FLOAT_EQ(critter->GetTransform().Position().y, 2.6f);
}

}  // namespace
}  // namespace sf

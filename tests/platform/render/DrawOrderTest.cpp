/*
 * Runs real world frames against a canvas that records its drawing operations, then checks what
 * was drawn, where, and in what order. The fixture sets up a world with a camera and a render
 * system; small helpers add sprites and labels whose names double as lookup keys in the recording.
 * A frame is recorded as the background first, then world sprites, then the UI, then overlays, and
 * checks that index into the operations rely on that order. The last test does without the
 * fixture, to cover a world that has no canvas until one is handed over.
 */
#include <gtest/gtest.h>

#include "platform/core/EngineWorld.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"
#include "render/RecordingCanvas.h"

namespace sf {
namespace {

using render::RenderSystem;
using test::RecordingCanvas;

// Each test gets a fresh world, camera and recording. The view is 1920 x 1080 virtual pixels, so
// its centre is at (960, 540).
class DrawTest : public ::testing::Test {
 protected:
  DrawTest() {
    render::RegisterComponents();
    GameObject& cam = world.CreateObject("Camera");
    camera = &cam.AddComponent<Camera>();
    // The size is half the view's height in units: 1080 / (2 * 5) = 108.
    camera->size = 5.0f;  // 108 virtual pixels per unit
    system = &render::Install(world);
    system->SetCanvas(&canvas);
  }

  // The name goes to both the object and its sprite, so canvas.Names and canvas.Find can pick the
  // sprite out. The position is local, hence relative to `parent` when there is one.
  SpriteRenderer& Sprite(const std::string& name, Vec3 at, int order = 0, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite.name = name;
    r.sortingOrder = order;
    return r;
  }

  // The text also names the object. `order` goes to the UiRect, where it ranks the element among
  // its siblings. The object is returned so that tests can add more widgets to it.
  GameObject& Ui(const std::string& text, GameObject* parent = nullptr, int order = 0) {
    GameObject& o = world.CreateObject(text, parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.order = order;
    o.AddComponent<Label>().text = text;
    return o;
  }

  // Clearing first keeps the recording to a single frame, so indices and counts stay valid when a
  // test draws several times.
  void Draw() {
    canvas.ops.clear();
    world.Frame(1.0f / 60.0f);
  }

  EngineWorld world;
  RecordingCanvas canvas;
  Camera* camera = nullptr;
  RenderSystem* system = nullptr;
};

// The depths are set against the sorting orders: "front-order" is the farthest at z 5 yet drawn
// last, and "back-order" the nearest at z -9 yet drawn first. Depth therefore decides just between
// equal orders, and creation between equal depths.
TEST_F(DrawTest, WorldSpritesBySortingOrderThenFartherFirstThenCreation) {
  Sprite("front-order", {0, 0, 5}, 2);
  Sprite("far", {0, 0, 3});
  Sprite("near", {0, 0, -1});
  Sprite("tie-a", {0, 0, 1});
  Sprite("tie-b", {0, 0, 1});
  Sprite("back-order", {0, 0, -9}, -1);
  Draw();
  EXPECT_EQ(canvas.Names("sprite"),
            (std::vector<std::string>{"back-order", "far", "tie-a", "tie-b", "near", "front-order"}));
  // The background goes under everything.
  ASSERT_FALSE(canvas.ops.empty());
  EXPECT_EQ(canvas.ops.front().kind, "rect");
  EXPECT_EQ(canvas.ops.front().colour, camera->background);
}

TEST_F(DrawTest, OnlyActiveObjectsAndEnabledRenderersDraw) {
  Sprite("shown", {0, 0, 0});
  Sprite("switched-off", {0, 0, 0}).SetEnabled(false);
  GameObject& hidden = world.CreateObject("hidden-parent");
  Sprite("child-of-hidden", {0, 0, 0}, 0, &hidden);
  // The child's own active flag is untouched; it must vanish because its parent is inactive.
  hidden.SetActive(false);
  // 40 units * 108 = 4320 pixels right of the centre, far past the half width of 960.
  Sprite("off-screen", {40, 0, 0});
  Draw();
  EXPECT_EQ(canvas.Names("sprite"), (std::vector<std::string>{"shown"}));
}

TEST_F(DrawTest, SpritePlacedFromCameraAndWorldUnits) {
  camera->Object().GetTransform().SetLocalPosition({10, 2, 0});
  // The camera is at (10, 2), so the sprite's offset from the view centre is (1, 1).
  SpriteRenderer& r = Sprite("box", {11, 3, 0});
  r.size = {2.0f, 1.0f};
  Draw();
  const RecordingCanvas::Op* op = canvas.Find("box");
  ASSERT_NE(op, nullptr);
  // One unit right and one up of the view centre, 2 x 1 units at 108 px per unit.
  EXPECT_FLOAT_EQ(op->rect.w, 216.0f);
  EXPECT_FLOAT_EQ(op->rect.h, 108.0f);
  EXPECT_FLOAT_EQ(op->rect.x + op->rect.w / 2, 960.0f + 108.0f);
  // Screen y grows downwards while world y grows upwards, so one unit up subtracts 108.
  EXPECT_FLOAT_EQ(op->rect.y + op->rect.h / 2, 540.0f - 108.0f);
  EXPECT_EQ(camera->ScreenToWorld(camera->WorldToScreen({11, 3})), (Vec2{11, 3}));
}

// Turns combine like an exclusive or along the parent chain: one turn mirrors the sprite, two
// cancel out.
TEST_F(DrawTest, TurnedSpritesAreMirroredAndKeepTheirRoll) {
  struct Case {
    const char* name;
    bool parentTurned;
    bool selfTurned;
    bool mirrored;
  };
  const Case cases[] = {
      {"plain", false, false, false},
      {"turned", false, true, true},
      {"under-turned-parent", true, false, true},
      {"turned-twice", true, true, false},
  };
  for (const Case& c : cases) {
    GameObject& parent = world.CreateObject(std::string(c.name) + "-parent");
    parent.GetTransform().SetLocalTurned(c.parentTurned);
    SpriteRenderer& r = Sprite(c.name, {0, 0, 0}, 0, &parent);
    r.GetTransform().SetLocalTurned(c.selfTurned);
  }
  GameObject& rolled = world.CreateObject("rolled-parent");
  rolled.GetTransform().SetLocalAngle(30.0f);
  // The sprite has no angle of its own, so the 30 degrees it is drawn with come from the parent.
  Sprite("rolled", {0, 0, 0}, 0, &rolled);
  Draw();
  for (const Case& c : cases) {
    const RecordingCanvas::Op* op = canvas.Find(c.name);
    ASSERT_NE(op, nullptr) << c.name;
    EXPECT_EQ(op->flipX, c.mirrored) << c.name;
  }
  ASSERT_NE(canvas.Find("rolled"), nullptr);
  EXPECT_FLOAT_EQ(canvas.Find("rolled")->angle, 30.0f);
}

// Drawing goes depth first: an element, then its children by order, each with its whole subtree
// before the next sibling. So "grandchild" comes before "same-order-first". Roots are ranked the
// same way, which puts "plain-root" (0) before "top-root" (10) although it was created later.
TEST_F(DrawTest, UiOverWorldParentsBeforeChildrenSiblingsByOrder) {
  GameObject& root = Ui("root");
  Ui("late-sibling", &root, 5);
  GameObject& early = Ui("early-sibling", &root, -2);
  Ui("grandchild", &early);
  Ui("same-order-first", &root, 0);
  Ui("same-order-second", &root, 0);
  Ui("top-root", nullptr, 10);
  Ui("plain-root");
  Sprite("world", {0, 0, 0});
  Draw();
  EXPECT_EQ(canvas.Names("text"),
            (std::vector<std::string>{"root", "early-sibling", "grandchild", "same-order-first", "same-order-second",
                                      "late-sibling", "plain-root", "top-root"}));
  // Every UI op comes after the world's sprite.
  std::size_t spriteAt = 0;
  // Starts past the end so that std::min can lower it to the first text, while `spriteAt` ends up
  // at the last sprite.
  std::size_t firstText = canvas.ops.size();
  for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
    if (canvas.ops[i].kind == "sprite") spriteAt = i;
    if (canvas.ops[i].kind == "text") firstText = std::min(firstText, i);
  }
  EXPECT_LT(spriteAt, firstText);
}

TEST_F(DrawTest, HiddenPanelHidesItsChildren) {
  GameObject& panel = Ui("panel");
  panel.AddComponent<Panel>().colour = {0, 0, 0, 0.5f};
  Ui("inside", &panel);
  Ui("outside");
  Draw();
  // The Panel component is what records a "round" operation, so the count shows whether the panel
  // itself was drawn.
  EXPECT_EQ(canvas.Names("round").size(), 1u);
  panel.SetActive(false);
  Draw();
  EXPECT_EQ(canvas.Names("text"), (std::vector<std::string>{"outside"}));
  EXPECT_TRUE(canvas.Names("round").empty());
}

// The widgets are added front to back, label first and panel last, so the expected order can't
// come from the order of adding.
TEST_F(DrawTest, WidgetsDrawBackToFrontInTheirRect) {
  GameObject& o = world.CreateObject("widget");
  auto& rect = o.AddComponent<UiRect>();
  // With anchor and pivot at zero, the offset is the box's top left corner on the screen: x 100, y
  // 50.
  rect.anchor = {0, 0};
  rect.pivot = {0, 0};
  rect.offset = {100, 50};
  rect.size = {400, 100};
  o.AddComponent<Label>().text = "caption";
  o.AddComponent<Image>().sprite.name = "wide";
  o.AddComponent<Panel>().colour = {0, 0, 0, 0.5f};
  canvas.spriteSize = {200, 50};  // the box's own 4:1
  Draw();
  std::vector<std::string> kinds;
  for (const auto& op : canvas.ops) kinds.push_back(op.kind);
  // The leading "rect" is the camera background, so the widgets begin at index 1.
  EXPECT_EQ(kinds, (std::vector<std::string>{"rect", "round", "sprite", "text"}));
  EXPECT_FLOAT_EQ(canvas.ops[2].rect.x, 100.0f);
  EXPECT_FLOAT_EQ(canvas.ops[3].rect.y, 50.0f);

  // A 2:1 sprite in a 4:1 box keeps its shape, centred.
  canvas.spriteSize = {100, 50};
  // The scale is the smaller of 400 / 100 and 100 / 50, so 2, giving 200 x 100. The 200 pixels
  // left over are split evenly: x = 100 + 100 = 200.
  Draw();
  const auto* image = canvas.Find("wide");
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->rect.w, 200.0f);
  EXPECT_FLOAT_EQ(image->rect.h, 100.0f);
  EXPECT_FLOAT_EQ(image->rect.x, 200.0f);
  // Without the aspect rule the sprite is stretched over the full 400 pixels.
  o.GetComponent<Image>()->preserveAspect = false;
  Draw();
  EXPECT_FLOAT_EQ(canvas.Find("wide")->rect.w, 400.0f);
}

TEST_F(DrawTest, HeldButtonTintsItsLook) {
  GameObject& o = Ui("press me");
  auto& image = o.AddComponent<Image>();
  image.colour = {1, 0.5f, 1, 1};
  auto& button = o.AddComponent<Button>();
  button.pressedTint = {0.5f, 0.5f, 0.5f, 1};
  Draw();
  // Index 0 is the background and index 1 the image, which is drawn before the label.
  EXPECT_EQ(canvas.ops[1].colour, (Color{1, 0.5f, 1, 1}));
  button.held = true;
  Draw();
  // The tint multiplies each channel: 1 * 0.5, 0.5 * 0.5 = 0.25, 1 * 0.5. The label on the same
  // object is tinted too.
  EXPECT_EQ(canvas.ops[1].colour, (Color{0.5f, 0.25f, 0.5f, 1}));
  EXPECT_EQ(canvas.Find("press me")->colour, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(DrawTest, SliderFillFollowsValue) {
  GameObject& o = world.CreateObject("slider");
  auto& rect = o.AddComponent<UiRect>();
  rect.size = {400, 40};
  auto& slider = o.AddComponent<Slider>();
  slider.minValue = 10;
  slider.maxValue = 20;
  struct Case {
    float value;
    std::size_t bars;
    float fillWidth;
  };
  // 12.5 is a quarter of the way from 10 to 20, so the fill is 400 / 4 = 100 wide. 30 is clamped
  // to the maximum and fills the bar. At the minimum no fill is drawn at all, leaving just the
  // track.
  for (const Case& c : {Case{12.5f, 2, 100.0f}, Case{30.0f, 2, 400.0f}, Case{10.0f, 1, 0.0f}}) {
    slider.value = c.value;
    Draw();
    const auto bars = canvas.Names("round");
    // Stops the test on a wrong count, since the checks below read index 2: background, track,
    // fill.
    ASSERT_EQ(bars.size(), c.bars) << c.value;
    if (c.bars == 2) {
      EXPECT_FLOAT_EQ(canvas.ops[2].rect.w, c.fillWidth) << c.value;
      EXPECT_EQ(canvas.ops[2].colour, slider.fillColour);
    }
  }
}

TEST_F(DrawTest, JoystickKnobAtItsOffset) {
  GameObject& o = world.CreateObject("stick");
  auto& rect = o.AddComponent<UiRect>();
  rect.size = {440, 440};
  auto& stick = o.AddComponent<Joystick>();
  Draw();
  // Default look: base circles, then the knob, centred at rest.
  auto circles = canvas.Names("circle");
  ASSERT_EQ(circles.size(), 3u);
  // The knob is drawn last so that it lies on top of the base.
  const ScreenRect knob = canvas.ops.back().rect;
  EXPECT_FLOAT_EQ(knob.x + knob.w / 2, 960.0f);
  EXPECT_FLOAT_EQ(knob.w, 2 * stick.knobRadius);

  // Once sprites are named they are drawn for the base and the knob, in that same order.
  stick.baseSprite.name = "base";
  stick.knobSprite.name = "knob";
  Draw();
  EXPECT_EQ(canvas.Names("sprite"), (std::vector<std::string>{"base", "knob"}));
}

// Lower layers run first, and overlays on the same layer run in the order they were added.
TEST_F(DrawTest, OverlaysDrawOverTheUiByLayer) {
  Ui("ui");
  std::vector<std::string> order;
  system->AddOverlay(5, [&](render::Canvas& c) {
    order.push_back("high");
    // The UI's last operation is a text, so finding this rectangle at the end of the recording
    // proves that overlays come after the UI.
    c.FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
  });
  // The returned handle is what RemoveOverlay needs later.
  const auto low = system->AddOverlay(1, [&](render::Canvas&) { order.push_back("low"); });
  system->AddOverlay(5, [&](render::Canvas&) { order.push_back("high-later"); });
  Draw();
  EXPECT_EQ(order, (std::vector<std::string>{"low", "high", "high-later"}));
  EXPECT_EQ(canvas.ops.back().kind, "rect");
  system->RemoveOverlay(low);
  // The callbacks append on every frame, so the first frame's entries must go.
  order.clear();
  Draw();
  EXPECT_EQ(order, (std::vector<std::string>{"high", "high-later"}));
}

// A label whose text measures wider than its box is drawn at fontSize * box width / text width: 40
// * 200 / 400 = 20. Text that fits keeps its size and isn't enlarged.
TEST_F(DrawTest, ALabelTooWideForItsBoxIsDrawnSmallerToFit) {
  struct Case {
    const char* text;
    float boxWidth;
    float drawnSize;  // the recording canvas measures half the size per character
  };
  const Case cases[] = {
      {"fits", 400, 40},                       // 80 wide at size 40: as set
      {"twenty characters !!", 200, 20},       // 400 wide in 200: half the size
      {"exactly ten", 220, 40},                // 11 characters: 220 wide, just fits
  };
  for (const Case& c : cases) {
    GameObject& o = Ui(c.text);
    o.GetComponent<UiRect>()->size = {c.boxWidth, 60};
    o.GetComponent<Label>()->fontSize = 40;
  }
  Draw();
  for (const Case& c : cases) {
    const RecordingCanvas::Op* op = canvas.Find(c.text);
    ASSERT_NE(op, nullptr) << c.text;
    EXPECT_FLOAT_EQ(op->style.size, c.drawnSize) << c.text;
    // Shrinking changes the font size alone; the rectangle passed to the canvas keeps the box's
    // width.
    EXPECT_FLOAT_EQ(op->rect.w, c.boxWidth) << c.text;
  }
}

// With no canvas set, the system falls back to one that draws nothing but still measures text, so
// layout code needs no special case.
TEST(NullTwin, HeadlessWorldRunsWithoutDrawing) {
  render::RegisterComponents();
  EngineWorld world;
  RenderSystem& system = render::Install(world);
  EXPECT_FALSE(system.GetCanvas().Draws());
  world.CreateObject("Camera").AddComponent<Camera>();
  world.CreateObject("hero").AddComponent<SpriteRenderer>().sprite.name = "hero";
  GameObject& label = world.CreateObject("label");
  label.AddComponent<UiRect>().size = {300, 80};
  label.AddComponent<Label>().text = "";
  int overlays = 0;
  system.AddOverlay(0, [&](render::Canvas&) { ++overlays; });
  for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60.0f);
  // Nothing is drawn, yet layout answers as in a window.
  EXPECT_EQ(overlays, 0);
  // A rect is centred on the screen by default, so its left edge is half its width, 150, from the
  // middle.
  EXPECT_FLOAT_EQ(label.GetComponent<UiRect>()->Rect().x, 960.0f - 150.0f);
  EXPECT_GT(system.GetCanvas().MeasureText("Snackfall", {}).x, 0.0f);
  EXPECT_EQ(system.GetCanvas().MeasureText("", {}).x, 0.0f);
  // A canvas handed over and taken back leaves the null twin in place.
  RecordingCanvas canvas;
  system.SetCanvas(&canvas);
  world.Frame(1.0f / 60.0f);
  // The five frames before didn't call the overlay; the single frame with a real canvas does.
  EXPECT_EQ(overlays, 1);
  system.SetCanvas(nullptr);
  EXPECT_FALSE(system.GetCanvas().Draws());
  // Registration describes the fields scene files may set.
  const TypeInfo* info = ComponentRegistry::Instance().Find("SpriteRenderer");
  // Stops here if the type isn't registered, because the loop below dereferences it.
  ASSERT_NE(info, nullptr);
  for (const char* field : {"sprite", "size", "colour", "sortingOrder"}) EXPECT_NE(info->FindField(field), nullptr);
  ASSERT_NE(ComponentRegistry::Instance().Find("Camera"), nullptr);
  EXPECT_NE(ComponentRegistry::Instance().Find("Camera")->FindField("background"), nullptr);
}

}  // namespace
}  // namespace sf

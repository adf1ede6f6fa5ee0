// The real window under a virtual X server: open it, draw a small scene, take the
// --screenshot and look at the picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/app/WindowRunner.h"
#include "platform/core/EngineWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/input/Registration.h"
#include "platform/input/InputScenario.h"
#include "platform/input/Joystick.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"
#include "render/ShowcaseFixture.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

/// An Xvfb we start and stop ourselves; it picks a free display number (-displayfd).
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

/// A private Xvfb with the environment that makes SDL use it, for one test.
class VirtualScreen {
 public:
  bool Up() const { return !display_.Name().empty(); }

 private:
  VirtualDisplay display_;
  ScopedEnv x_{"DISPLAY", display_.Name().empty() ? nullptr : display_.Name().c_str()};
  ScopedEnv wayland_{"WAYLAND_DISPLAY", nullptr};
  ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
};

#define SKIP_WITHOUT_XVFB(screen) \
  if (!(screen).Up()) GTEST_SKIP() << "Xvfb could not start here (is the xvfb package installed?)"

/// Runs `body` in a forked child and returns its exit code (-1 when it did not exit).
/// The window's system libraries (X11, Mesa) are loaded and unloaded by SDL and keep
/// allocations LeakSanitizer cannot attribute once they are gone; the child leaves with
/// _exit, so only its sanitizer errors, never those libraries' leftovers, can fail it.
/// The canvas itself is leak-checked by the software-renderer tests.
template <class F>
int RunInChild(F&& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Pixel {
  int r, g, b;
};

class WindowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sf-window-" + std::to_string(getpid()));
    fs::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites" / "ball.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#e03030"/></svg>)";
    render::RegisterComponents();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A 1024x768 window on the shipped assets, writing its screenshot to `shot`.
  app::WindowOptions ShowcaseWindow(const char* shot, double afterSeconds) const {
    app::WindowOptions options;
    options.width = 1024;
    options.height = 768;
    options.assetsDir = SNACKFALL_ASSETS_DIR;
    options.screenshotPath = (dir / shot).string();
    options.afterSeconds = afterSeconds;
    return options;
  }

  // Sky, a green ground strip, a red ball in the middle and a label at the top.
  void BuildScene(World& world) {
    GameObject& cam = world.CreateObject("Camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.size = 5.0f;
    camera.background = {0.2f, 0.4f, 0.8f, 1};
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetLocalPosition({0, -4.5f, 0});
    auto& strip = ground.AddComponent<SpriteRenderer>();
    strip.size = {20, 1};
    strip.colour = {0.1f, 0.7f, 0.2f, 1};
    GameObject& ball = world.CreateObject("Ball");
    auto& sprite = ball.AddComponent<SpriteRenderer>();
    sprite.sprite.name = "ball";
    sprite.size = {2, 2};
    GameObject& title = world.CreateObject("Title");
    auto& rect = title.AddComponent<UiRect>();
    rect.anchor = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.size = {1200, 200};
    auto& label = title.AddComponent<Label>();
    label.text = "Snackfall";
    label.fontSize = 150;
  }

  fs::path dir;
};

TEST_F(WindowEndToEnd, ScreenshotShowsTheSceneLetterboxed) {
  VirtualScreen screen;
  SKIP_WITHOUT_XVFB(screen);

  app::WindowOptions options;
  options.width = 1024;
  options.height = 768;
  options.assetsDir = dir.string();
  options.screenshotPath = (dir / "shot.png").string();
  options.afterSeconds = 0.2;
  options.showFps = true;
  const int code = RunInChild([&] {
    EngineWorld world;
    BuildScene(world);
    bool quitCalled = false;
    app::WindowRunner runner(options);
    runner.SetQuitCallback([&] { quitCalled = true; });
    const int run = runner.Run(world);
    if (run != 0) return 10 + run;
    if (!quitCalled) return 20;
    return world.Time().frameCount >= 3 ? 0 : 30;
  });
  // 10 + n: the run failed with n; 20: no quit callback; 30: fewer than three frames.
  ASSERT_EQ(code, 0);
  // To look at the picture: SNACKFALL_KEEP_SCREENSHOT=/some/file.png
  if (const char* keep = std::getenv("SNACKFALL_KEEP_SCREENSHOT"))
    fs::copy_file(options.screenshotPath, keep, fs::copy_options::overwrite_existing);

  SDL_Surface* loaded = IMG_Load(options.screenshotPath.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(shot->w, 1024);
  ASSERT_EQ(shot->h, 768);
  const auto at = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  const auto near = [](Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) < 12 && std::abs(p.g - g) < 12 && std::abs(p.b - b) < 12;
  };
  // 4:3 window, 16:9 picture: 96-pixel black bars above and below, none at the sides.
  for (int x : {0, 300, 1023}) {
    EXPECT_TRUE(near(at(x, 10), 0, 0, 0)) << x;
    EXPECT_TRUE(near(at(x, 95), 0, 0, 0)) << x;
    EXPECT_TRUE(near(at(x, 760), 0, 0, 0)) << x;
  }
  EXPECT_TRUE(near(at(2, 300), 51, 102, 204)) << "sky reaches the left edge";
  EXPECT_TRUE(near(at(1021, 300), 51, 102, 204)) << "and the right edge";
  EXPECT_TRUE(near(at(512, 384), 0xe0, 0x30, 0x30)) << "the ball sprite in the middle";
  EXPECT_TRUE(near(at(512, 660), 26, 179, 51)) << "the ground just above the bottom bar";
  int white = 0;
  for (int y = 96; y < 96 + 107; ++y)
    for (int x = 200; x < 824; ++x) white += near(at(x, y), 255, 255, 255) ? 1 : 0;
  EXPECT_GT(white, 500) << "the title's text";
  SDL_FreeSurface(shot);
}

TEST_F(WindowEndToEnd, ShowcaseRendersInTheWindow) {
  VirtualScreen screen;
  SKIP_WITHOUT_XVFB(screen);

  const app::WindowOptions options = ShowcaseWindow("showcase.png", 0.3);
  const int code = RunInChild([&] {
    EngineWorld world;
    std::string error;
    if (!test::LoadShowcase(world, error)) return 40;
    // The panel open and the stick pushed, so that every widget shows.
    world.FindIncludingInactive("ShowPanel")->GetComponent<Button>()->Press();
    world.FindIncludingInactive("Stick")->GetComponent<Joystick>()->SetPush({0.7f, 0.4f});
    return app::RunWindow(world, options);
  });
  ASSERT_EQ(code, 0) << "40: the showcase did not load";
  if (const char* keep = std::getenv("SNACKFALL_KEEP_SHOWCASE"))
    fs::copy_file(options.screenshotPath, keep, fs::copy_options::overwrite_existing);

  SDL_Surface* loaded = IMG_Load(options.screenshotPath.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  const auto at = [&](int px, int py) {
    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 3;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  // Bars black, the picture busy: many colours, sky at the top between the widgets.
  EXPECT_EQ(at(512, 40), 0);
  EXPECT_EQ(at(512, 730), 0);
  std::vector<int> colours;
  for (int py = 96; py < 672; py += 4)
    for (int px = 0; px < 1024; px += 4) colours.push_back(at(px, py));
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  EXPECT_GT(colours.size(), 200u);
  const int sky = at(300, 200);
  EXPECT_NEAR((sky >> 16) & 0xff, 0x8f, 6);
  EXPECT_NEAR((sky >> 8) & 0xff, 0xd3, 6);
  EXPECT_NEAR(sky & 0xff, 0xf4, 6);
  SDL_FreeSurface(shot);
}

// Plays the player's part through SDL's own event queue, as a real mouse and keyboard
// would: a click on the "Show panel" button, then the right arrow held for half a second.
class EventScript : public Component {
  SF_COMPONENT(EventScript)
  static void Describe(TypeBuilder<EventScript>&) {}

  void Update() override {
    ++frame_;
    if (frame_ == 3) Mouse(SDL_MOUSEBUTTONDOWN);
    if (frame_ == 4) Mouse(SDL_MOUSEBUTTONUP);
    if (frame_ == 6) Key(SDL_KEYDOWN);
    if (frame_ == 36) Key(SDL_KEYUP);
  }

 private:
  static Uint32 WindowId() {
    for (Uint32 id = 1; id < 16; ++id)
      if (SDL_GetWindowFromID(id)) return id;
    return 0;
  }
  void Mouse(Uint32 type) {
    // The button's centre in window pixels: a 1024x768 window shows the 1920x1080
    // screen at 1024/1920 with 96-pixel bars above and below.
    const Vec2 centre = GetWorld().FindIncludingInactive("ShowPanel")->GetComponent<UiRect>()->Rect().Centre();
    SDL_Event e{};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(centre.x * 1024.0f / 1920.0f);
    e.button.y = static_cast<Sint32>(centre.y * 1024.0f / 1920.0f + 96.0f);
    SDL_PushEvent(&e);
  }
  void Key(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = WindowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    e.key.keysym.sym = SDLK_RIGHT;
    SDL_PushEvent(&e);
  }
  int frame_ = 0;
};

TEST_F(WindowEndToEnd, ShowcaseAnswersAClickAndAHeldKeyFromSdlsQueue) {
  VirtualScreen screen;
  SKIP_WITHOUT_XVFB(screen);

  // Long enough for the script's 36 frames on a slow, busy machine.
  app::WindowOptions options = ShowcaseWindow("played.png", 2.5);
  options.maxFps = 60;
  const int code = RunInChild([&] {
    EngineWorld world;
    std::string error;
    if (!test::LoadShowcase(world, error)) return 40;
    input::Install(world);
    world.CreateObject("Player's hands").AddComponent<EventScript>();
    GameObject* critter = world.FindIncludingInactive("Critter");
    const float startX = critter->GetTransform().Position().x;
    app::WindowRunner runner(options);
    if (runner.Run(world) != 0) return 41;
    if (!world.FindIncludingInactive("Popup")->ActiveSelf()) return 42;
    if (critter->GetTransform().Position().x <= startX + 0.5f) return 43;
    return 0;
  });
  ASSERT_EQ(code, 0) << "40: no showcase, 41: the run failed, 42: the click did not open the panel, "
                        "43: the held arrow did not walk the critter right";
  SDL_Surface* loaded = IMG_Load(options.screenshotPath.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 1024);
  SDL_FreeSurface(loaded);
}

TEST_F(WindowEndToEnd, NoDisplaySaysSoInOneLine) {
  ScopedEnv x("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  EngineWorld world;
  bool quitCalled = false;
  testing::internal::CaptureStderr();
  const int code = app::RunWindow(world, app::WindowOptions{}, [&] { quitCalled = true; });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, app::kNoDisplayExitCode);
  EXPECT_FALSE(quitCalled);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
  EXPECT_NE(said.find("--scenario"), std::string::npos) << said;
}

TEST(WindowFlags, ParsedAndBadValuesNamed) {
  app::WindowOptions options;
  std::string error;
  ASSERT_TRUE(app::ParseWindowFlags({"--screenshot", "out.png", "--after=2.5", "--show-fps", "--window-size",
                                     "800x600", "--no-vsync", "--max-fps", "0", "--frame-stats", "--fullscreen"},
                                    options, error))
      << error;
  EXPECT_EQ(options.screenshotPath, "out.png");
  EXPECT_DOUBLE_EQ(options.afterSeconds, 2.5);
  EXPECT_TRUE(options.showFps && options.frameStats && options.fullscreen);
  EXPECT_FALSE(options.vsync);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  EXPECT_EQ(options.maxFps, 0);

  const struct {
    std::vector<std::string> args;
    const char* named;
  } bad[] = {
      {{"--after", "soon"}, "--after"},       {{"--after", "-1"}, "--after"},
      {{"--after", "nan"}, "--after"},        {{"--screenshot"}, "--screenshot"},
      {{"--screenshot", "--show-fps"}, "--screenshot"}, {{"--window-size", "800"}, "--window-size"},
      {{"--window-size", "10x10"}, "--window-size"},    {{"--max-fps", "fast"}, "--max-fps"},
      {{"--show-fps=yes"}, "--show-fps"},     {{"--shwo-fps"}, "--shwo-fps"},
  };
  for (const auto& c : bad) {
    app::WindowOptions o;
    error.clear();
    EXPECT_FALSE(app::ParseWindowFlags(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  EXPECT_TRUE(app::IsWindowFlag("--screenshot"));
  EXPECT_FALSE(app::IsWindowFlag("--headless"));
}

TEST(FrameTimes, Quantiles) {
  std::vector<float> times;
  for (int i = 1; i <= 100; ++i) times.push_back(static_cast<float>(i));
  EXPECT_FLOAT_EQ(app::FrameTimes::Quantile(times, 0.5f), 51.0f);
  EXPECT_FLOAT_EQ(app::FrameTimes::Quantile(times, 0.99f), 99.0f);
  EXPECT_FLOAT_EQ(app::FrameTimes::Quantile(times, 1.0f), 100.0f);
  EXPECT_FLOAT_EQ(app::FrameTimes::Quantile({}, 0.5f), 0.0f);
}

}  // namespace
}  // namespace sf


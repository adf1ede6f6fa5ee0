#include "platform/app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/app/Engine.h"
#include "platform/app/Replay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Registration.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlCanvas.h"
#include "platform/settings/SettingsStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/web/WebPage.h"
#endif

namespace sf::app {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;
// A seeded window run counts frames as headless runs do (Engine::Frame).
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

// Taken while the program's statics are set up, before main: the start that the
// first presented frame is measured from.
const Clock::time_point kProcessStart = Clock::now();

float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }

std::string Milliseconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", static_cast<double>(seconds) * 1000.0);
  return text;
}

}  // namespace

float FrameTimes::Quantile(std::vector<float> times, float q) {
  if (times.empty()) return 0.0f;
  const auto at = static_cast<std::size_t>(std::clamp(q, 0.0f, 1.0f) * static_cast<float>(times.size() - 1) + 0.5f);
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(at), times.end());
  return times[at];
}

WindowRunner::WindowRunner(WindowOptions options) : options_(std::move(options)) {}

void WindowRunner::SetQuitCallback(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }

void WindowRunner::SetFullscreenCallback(std::function<void(bool)> onChange) { onFullscreen_ = std::move(onChange); }

void WindowRunner::SetFullscreen(bool fullscreen) {
  if (window_.IsOpen() && window_.Fullscreen() != fullscreen) window_.SetFullscreen(fullscreen);
}

void WindowRunner::HandleEvent(const SDL_Event& event, EngineWorld& world, bool& quit) {
  if (Recorder* recorder = ActiveRecorder()) recorder->Event(event);
  switch (event.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (focused) world.FocusRegained();
        else world.FocusLost();
      }
      break;
    case SDL_KEYDOWN: {
      if (event.key.repeat) break;
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        window_.SetFullscreen(!window_.Fullscreen());
        if (onFullscreen_) onFullscreen_(window_.Fullscreen());
      } else if (key == SDLK_F12) {
        screenshotKey_ = true;
      }
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_.Canvas().DropTextures();
      break;
    default:
      break;
  }
  // The world of this frame: a restart replaces the world, and its input system with it.
  input::ForwardEvent(world, event);
}

void WindowRunner::DrawFps(float frameSeconds) {
  // Smoothed so the numbers can be read; the raw times go to --frame-stats.
  smoothedFrame_ += (frameSeconds - smoothedFrame_) * 0.05f;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", 1.0 / std::max(1e-4, static_cast<double>(smoothedFrame_)),
                static_cast<double>(smoothedFrame_) * 1000.0);
  render::TextStyle style;
  style.size = 30.0f;
  style.align = render::Align::Left;
  style.colour = {1.0f, 1.0f, 0.6f, 1.0f};
  style.outline = {0.0f, 0.0f, 0.0f, 0.85f};
  window_.Canvas().DrawTextAt(text, {16.0f, 28.0f}, style);
}

std::string WindowRunner::TimestampedScreenshotPath() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path dir = std::filesystem::path(options_.dataDir.empty() ? "." : options_.dataDir) / "screenshots";
  std::filesystem::path path = dir / ("snackfall-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(path) && n < 100; ++n)
    path = dir / ("snackfall-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return path.string();
}

bool WindowRunner::SaveScreenshot(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  // Like every file the game writes, screenshots (and a folder made for them) are the
  // player's own: readable by their owner only.
  if (!parent.empty() && fs::create_directories(parent, ec)) fs::permissions(parent, fs::perms::owner_all, ec);
  std::string error;
  if (!window_.Canvas().SavePng(path, error)) {
    log::Error("screenshot not saved: " + error);
    return false;
  }
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
  if (ec) log::Warning("screenshot '" + path + "' left readable by others: " + ec.message());
  log::Info("screenshot saved to " + path);
  return true;
}

bool WindowRunner::Begin(const std::function<EngineWorld&()>& currentWorld) {
  std::string error;
  if (!window_.Open(options_, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  log::Info("window open (" + window_.RendererName() + (window_.Vsynced() ? ", vsync)" : ", no vsync)"));
  Loop& loop = loop_;
  loop = {};
  loop.currentWorld = currentWorld;
  loop.wantsScreenshot = !options_.screenshotPath.empty();
  loop.after = options_.afterSeconds >= 0.0 ? options_.afterSeconds
               : loop.wantsScreenshot        ? kDefaultScreenshotSeconds
                                             : -1.0;
  // In a browser the page's animation frames pace the loop; there is nothing to sleep.
#ifndef __EMSCRIPTEN__
  loop.cap = (!window_.Vsynced() && options_.maxFps > 0) ? 1.0f / static_cast<float>(options_.maxFps) : 0.0f;
#endif
  times_ = {};
  loop.start = Clock::now();
  return true;
}

bool WindowRunner::Step() {
  Loop& loop = loop_;
  // A frame's time runs from its start to the next one's, whoever waits in between (the
  // display's refresh, the cap below, or the page between its animation frames).
  const Clock::time_point now = Clock::now();
  if (loop.frame > 0) {
    loop.frameSeconds = Seconds(now - loop.frameStart);
    times_.frame.push_back(loop.frameSeconds);
  }
  loop.frameStart = now;
  EngineWorld& world = loop.currentWorld();
  if (&world != loop.attached) {
    render::Install(world).SetCanvas(&window_.Canvas());
    loop.attached = &world;
  }
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, world, quit);
  if (quit) return false;

  render::SdlCanvas& canvas = window_.Canvas();
  canvas.BeginFrame();
  const float stepSeconds = options_.fixedFrames ? kFixedFrameSeconds : std::min(loop.frameSeconds, kMaxFrameSeconds);
  Recorder* recorder = ActiveRecorder();
  if (recorder) recorder->BeforeFrame(stepSeconds);
  world.Frame(stepSeconds);
  if (recorder) recorder->AfterFrame(world);
  // One line per scene the player gets to see, for the log and the window checks.
  if (world.ActiveSceneName() != loop.sceneShown) {
    loop.sceneShown = world.ActiveSceneName();
    log::Info("window: scene '" + loop.sceneShown + "' running");
  }
  if (options_.showFps) DrawFps(loop.frameSeconds);
  // Two frames at least, so that what the screenshot shows has been through a frame
  // of updates after the scene's first.
  const bool timeUp = loop.after >= 0.0 && loop.frame >= 2 && Seconds(Clock::now() - loop.start) >= loop.after;
  if (timeUp && loop.wantsScreenshot && !SaveScreenshot(options_.screenshotPath)) loop.exitCode = 1;
  if (screenshotKey_) {
    screenshotKey_ = false;
    SaveScreenshot(TimestampedScreenshotPath());
  }
  canvas.EndFrame();
  window_.Present();
  const Clock::time_point workEnd = Clock::now();
  if (loop.frame == 0) {
    times_.firstPresented = Seconds(workEnd - kProcessStart);
    times_.firstScene = world.ActiveSceneName();
  }
  if (timeUp || world.QuitRequested()) return false;

  times_.work.push_back(Seconds(workEnd - loop.frameStart));
  if (loop.cap > 0.0f) {
    const float left = loop.cap - Seconds(workEnd - loop.frameStart);
    if (left > 0.001f) SDL_Delay(static_cast<Uint32>(left * 1000.0f));
  }
  ++loop.frame;
  return true;
}

int WindowRunner::Finish() {
  Loop& loop = loop_;
  if (loop.attached) render::Install(loop.currentWorld()).SetCanvas(nullptr);
  if (options_.frameStats) {
    log::Info("frame times over " + std::to_string(times_.frame.size()) + " frames: median " +
              Milliseconds(FrameTimes::Quantile(times_.frame, 0.5f)) + ", p99 " +
              Milliseconds(FrameTimes::Quantile(times_.frame, 0.99f)) + "; work median " +
              Milliseconds(FrameTimes::Quantile(times_.work, 0.5f)) + ", p99 " +
              Milliseconds(FrameTimes::Quantile(times_.work, 0.99f)) + "; first frame of '" + times_.firstScene +
              "' presented " + Milliseconds(times_.firstPresented) + " after the start");
  }
  window_.Close();
  if (onQuit_) onQuit_();
  return loop.exitCode;
}

int WindowRunner::Run(const std::function<EngineWorld&()>& currentWorld) {
  if (!Begin(currentWorld)) return kNoDisplayExitCode;
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls a frame on each animation frame, and this call
  // never returns (the objects of the callers stay alive for the frames).
  web::SetProbe(loop_.currentWorld, window_.Handle(), [this] {
    return std::to_string(times_.frame.size()) + " " + Milliseconds(FrameTimes::Quantile(times_.frame, 0.5f)) + " " +
           Milliseconds(FrameTimes::Quantile(times_.frame, 0.99f)) + " " +
           Milliseconds(FrameTimes::Quantile(times_.work, 0.5f)) + " " +
           Milliseconds(FrameTimes::Quantile(times_.work, 0.99f));
  });
  web::HandOverMainLoop([this] { return Step(); }, [this] { Finish(); });
  return 0;
#else
  while (Step()) {
  }
  return Finish();
#endif
}

namespace {

EngineWorld& WithWindowSystems(EngineWorld& world) {
  input::Install(world);
  return world;
}

}  // namespace

WindowMode MakeWindowMode() {
  WindowMode mode;
  mode.flags.known = IsWindowFlag;
  mode.flags.takesValue = WindowFlagTakesValue;
  mode.flags.usage = WindowUsage();
  mode.unavailable = [] {
    const std::string reason = NoDisplayReason();
    return reason.empty() ? std::string() : NoDisplayMessage(reason);
  };
  mode.run = [](Engine& engine, const Options& options, const std::string& assetsDir, const std::string& dataDir) {
    WindowOptions window;
    window.fixedFrames = options.seed.has_value();
    window.assetsDir = assetsDir;
    window.dataDir = dataDir;
    for (const auto& [flag, value] : options.windowFlags) {
      std::string error;
      if (!ApplyWindowFlag(flag, value, window, error)) {
        std::fprintf(stderr, "snackfall: %s\n", error.c_str());
        return 2;
      }
    }
    // The player's settings (the worlds take volumes and bindings when they are set
    // up): fullscreen unless the command line chose, a toggle is remembered for the
    // next start, and a change of the setting (a settings screen) goes to the window.
    settings::Store& settings = settings::Get();
    const bool fullscreenFlag = std::any_of(options.windowFlags.begin(), options.windowFlags.end(),
                                            [](const auto& f) { return f.first == "--fullscreen"; });
    if (!fullscreenFlag) window.fullscreen = settings.Get().fullscreen;
    WindowRunner runner(window);
    runner.SetFullscreenCallback([&settings](bool on) { settings.SetFullscreen(on); });
    const int listener = settings.OnChanged([&runner](const settings::Settings& s) { runner.SetFullscreen(s.fullscreen); });
    struct StopListening {
      settings::Store& store;
      int id;
      ~StopListening() { store.StopListening(id); }
    } stop{settings, listener};
    runner.SetQuitCallback([&engine] { engine.Shutdown(); });
    return runner.Run([&engine]() -> EngineWorld& { return WithWindowSystems(engine.GetWorld()); });
  };
  return mode;
}

int RunWindow(EngineWorld& world, const WindowOptions& options, std::function<void()> onQuit) {
  WindowRunner runner(options);
  runner.SetQuitCallback(std::move(onQuit));
  return runner.Run(world);
}

}  // namespace sf::app

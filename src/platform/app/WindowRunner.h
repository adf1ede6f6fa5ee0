#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/Window.h"
#include "platform/core/EngineWorld.h"

union SDL_Event;

namespace sf::app {

/// Frame times of a window run, in seconds.
struct FrameTimes {
  std::vector<float> frame;  ///< From one frame's start to the next (what the player sees).
  std::vector<float> work;   ///< Events, World::Frame, drawing and present, without the cap's sleep.
  /// Seconds from the process's start to the first frame presented (0: none yet), and
  /// the scene that frame showed.
  float firstPresented = 0.0f;
  std::string firstScene;
  /// The q-quantile (0..1) of `times`, or 0 when empty.
  static float Quantile(std::vector<float> times, float q);
};

/// Runs a World in the game's window: each frame polls SDL's events (handing each to
/// the current world's input system, input::ForwardEvent, in the order SDL reports
/// them; mouse and finger positions are already in virtual-screen pixels, SDL's logical
/// size), runs World::Frame with the real frame time (clamped to
/// 0.1 s), draws through the world's RenderSystem into the window's canvas and
/// presents. Window mode's own keys: F11 or Alt+Enter toggle fullscreen, F12 saves a
/// screenshot to <dataDir>/screenshots. Focus loss goes to World::FocusLost (which
/// freezes time when no component takes it).
///
/// The run ends in an orderly way when the window is closed, the game asks for it
/// (World::RequestQuit), or --after's time is up (after the --screenshot is written);
/// then the quit callback runs (the app saves the store there).
class WindowRunner {
 public:
  explicit WindowRunner(WindowOptions options);

  /// Called once when the run ends in an orderly way.
  void SetQuitCallback(std::function<void()> onQuit);
  /// Called when the player toggles fullscreen (the settings keep it).
  void SetFullscreenCallback(std::function<void(bool fullscreen)> onChange);
  /// Switches the open window to fullscreen or back (a settings change); nothing when
  /// no window is open or it is so already.
  void SetFullscreen(bool fullscreen);

  /// Opens the window and runs until the end (see the class comment). `world` is asked
  /// for the current world every frame, so the app may replace it (a restart).
  /// Returns 0 after an orderly end, kNoDisplayExitCode when no window could be
  /// opened (the one-line reason printed to stderr), 1 when the screenshot failed.
  int Run(const std::function<EngineWorld&()>& world);
  int Run(EngineWorld& world) {
    return Run([&world]() -> EngineWorld& { return world; });
  }

  /// Frame times of the last run (kept for --frame-stats and benchmarks).
  const FrameTimes& Times() const { return times_; }

 private:
  /// The run in three parts, so that a browser can call the frames: Begin opens the
  /// window (false when it cannot, the reason printed), Step runs one frame (false when
  /// the run ends), Finish closes the window, runs the quit callback and returns the
  /// exit code.
  bool Begin(const std::function<EngineWorld&()>& world);
  bool Step();
  int Finish();
  void HandleEvent(const SDL_Event& event, EngineWorld& world, bool& quit);
  void DrawFps(float frameSeconds);
  bool SaveScreenshot(const std::string& path);
  std::string TimestampedScreenshotPath() const;

  WindowOptions options_;
  Window window_;
  std::function<void()> onQuit_;
  std::function<void(bool)> onFullscreen_;
  bool screenshotKey_ = false;
  float smoothedFrame_ = 1.0f / 60.0f;
  FrameTimes times_;
  using Clock = std::chrono::steady_clock;
  struct Loop {
    std::function<EngineWorld&()> currentWorld;
    EngineWorld* attached = nullptr;
    std::string sceneShown;
    int exitCode = 0;
    bool wantsScreenshot = false;
    double after = -1.0;
    float cap = 0.0f;
    Clock::time_point start;
    Clock::time_point frameStart;
    float frameSeconds = 1.0f / 60.0f;
    std::uint64_t frame = 0;
  };
  Loop loop_;
};

/// Runs `world` in a window with `options`; `onQuit` runs at an orderly end.
int RunWindow(EngineWorld& world, const WindowOptions& options, std::function<void()> onQuit = {});

/// Window mode for the app: the window flags for the command line, and a run that
/// opens the window on the engine's world (installing the input and UI systems if the
/// world has none) and shuts the engine down (saving the store) at an orderly end.
WindowMode MakeWindowMode();

}  // namespace sf::app

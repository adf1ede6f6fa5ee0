#pragma once

#include <functional>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/Window.h"
#include "platform/core/World.h"

union SDL_Event;

namespace sf::app {

/// Something that reads the window's events (the input system: keys, mouse, touch,
/// gamepads). Register it with WindowRunner::AddEventHandler. Events arrive at the
/// start of each frame, before World::Frame, in the order SDL reports them; mouse and
/// finger positions are already in virtual-screen pixels (SDL's logical size).
class SdlEventHandler {
 public:
  virtual ~SdlEventHandler() = default;
  virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

/// Frame times of a window run, in seconds.
struct FrameTimes {
  std::vector<float> frame;  ///< From one frame's start to the next (what the player sees).
  std::vector<float> work;   ///< Events, World::Frame, drawing and present, without the cap's sleep.
  /// The q-quantile (0..1) of `times`, or 0 when empty.
  static float Quantile(std::vector<float> times, float q);
};

/// Runs a World in the game's window: each frame polls SDL's events (handing each to
/// the registered handlers), runs World::Frame with the real frame time (clamped to
/// 0.1 s), draws through the world's RenderSystem into the window's canvas and
/// presents. Window mode's own keys: F11 or Alt+Enter toggle fullscreen, F12 saves a
/// screenshot to <dataDir>/screenshots. Focus loss goes to World::FocusLost (which
/// freezes time when no component takes it) and to the focus handlers.
///
/// The run ends in an orderly way when the window is closed, the game asks for it
/// (World::RequestQuit), or --after's time is up (after the --screenshot is written);
/// then the quit callback runs (the app saves the store there).
class WindowRunner {
 public:
  explicit WindowRunner(WindowOptions options);

  /// Not owned; must stay alive while registered. Handlers get events in the order added.
  void AddEventHandler(SdlEventHandler& handler);
  void RemoveEventHandler(SdlEventHandler& handler);
  /// Called with false when the window loses focus and true when it gets it back.
  void AddFocusHandler(std::function<void(bool focused)> handler);
  /// Called once when the run ends in an orderly way.
  void SetQuitCallback(std::function<void()> onQuit);
  /// Called when the player toggles fullscreen (the settings keep it).
  void SetFullscreenCallback(std::function<void(bool fullscreen)> onChange);

  /// Opens the window and runs until the end (see the class comment). `world` is asked
  /// for the current world every frame, so the app may replace it (a restart).
  /// Returns 0 after an orderly end, kNoDisplayExitCode when no window could be
  /// opened (the one-line reason printed to stderr), 1 when the screenshot failed.
  int Run(const std::function<World&()>& world);
  int Run(World& world) {
    return Run([&world]() -> World& { return world; });
  }

  /// Frame times of the last run (kept for --frame-stats and benchmarks).
  const FrameTimes& Times() const { return times_; }

 private:
  void HandleEvent(const SDL_Event& event, World& world, bool& quit);
  void DrawFps(float frameSeconds);
  bool SaveScreenshot(const std::string& path);
  std::string TimestampedScreenshotPath() const;

  WindowOptions options_;
  Window window_;
  std::vector<SdlEventHandler*> handlers_;
  std::vector<std::function<void(bool)>> focusHandlers_;
  std::function<void()> onQuit_;
  std::function<void(bool)> onFullscreen_;
  bool screenshotKey_ = false;
  float smoothedFrame_ = 1.0f / 60.0f;
  FrameTimes times_;
};

/// Runs `world` in a window with `options`; `onQuit` runs at an orderly end.
int RunWindow(World& world, const WindowOptions& options, std::function<void()> onQuit = {});

/// Window mode for the app (AppSetup::window): the window flags for the command line,
/// and a run that opens the window on the engine's world, adds the input and UI
/// systems when the world has none, hands the input system every SDL event and shuts
/// the engine down (saving the store) at an orderly end.
WindowMode MakeWindowMode();

}  // namespace sf::app

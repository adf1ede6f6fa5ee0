#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace sf::render {
class SdlCanvas;
}

namespace sf::app {

/// How the game's window is opened and run; filled from the command line.
struct WindowOptions {
  std::string title = "Snackfall";
  int width = 1280;                 ///< --window-size WxH: starting size in screen points.
  int height = 720;
  bool fullscreen = false;          ///< --fullscreen, or the saved setting.
  /// Every frame counts 1/60 s of game time whatever the real frame took (a run with
  /// --seed): the same seed and the same input then replay the same run, as headless.
  bool fixedFrames = false;
  bool vsync = true;                ///< --no-vsync turns it off.
  int maxFps = 120;                 ///< --max-fps N: cap when vsync is off or not honoured; 0 = none.
  std::string screenshotPath;       ///< --screenshot FILE: write the frame as PNG, then quit.
  double afterSeconds = -1.0;       ///< --after SECONDS: real time before the screenshot / quit (< 0: not given).
  bool showFps = false;             ///< --show-fps: draw the frame rate and frame time.
  bool frameStats = false;          ///< --frame-stats: log median and 99th percentile frame times at exit.
  std::string assetsDir;            ///< Sprites are read from <assetsDir>/sprites.
  std::string dataDir;              ///< F12 screenshots go to <dataDir>/screenshots.
};

/// Seconds before the screenshot when --screenshot comes without --after.
inline constexpr double kDefaultScreenshotSeconds = 1.0;

/// Exit code of a window run that could not open a window (no display, driver failure).
inline constexpr int kNoDisplayExitCode = 2;

/// Whether `flag` (e.g. "--show-fps") is one of the window's flags, and whether it
/// takes a value. The app's command line hands these flags to ApplyWindowFlag.
bool IsWindowFlag(std::string_view flag);
bool WindowFlagTakesValue(std::string_view flag);
/// Applies one window flag with its value (empty for flags without one). False with
/// `error` naming the flag and what was wrong with the value.
bool ApplyWindowFlag(std::string_view flag, const std::string& value, WindowOptions& options, std::string& error);
/// Parses a whole argument list of window flags ("--flag value" or "--flag=value").
/// False with `error` for an unknown flag or a bad value.
bool ParseWindowFlags(const std::vector<std::string>& args, WindowOptions& options, std::string& error);
/// The window flags' lines for the usage text.
std::string WindowUsage();

/// Why no window can be opened here, found before SDL starts (on Linux: neither
/// DISPLAY nor WAYLAND_DISPLAY is set and SDL_VIDEODRIVER does not pick a driver), or
/// empty when it is worth trying.
std::string NoDisplayReason();
/// The one line printed when no window can be had, naming the headless ways to run.
std::string NoDisplayMessage(const std::string& reason);

/// The game's window: SDL video, an SDL window with an accelerated, vsynced
/// renderer (falling back to any renderer SDL has), and the canvas drawing into it.
/// Resizable and high-DPI aware. Main thread only.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens it. False with a one-line `error` (no display, driver failure, no font).
  bool Open(const WindowOptions& options, std::string& error);
  bool IsOpen() const { return window_ != nullptr; }

  void SetFullscreen(bool on);
  bool Fullscreen() const { return fullscreen_; }
  /// True when presenting waits for the display's refresh.
  bool Vsynced() const { return vsynced_; }
  /// The renderer's name ("opengl", "software", ...).
  const std::string& RendererName() const { return rendererName_; }

  render::SdlCanvas& Canvas() { return *canvas_; }
  SDL_Window* Handle() const { return window_; }
  void Present();
  /// Closes the window and stops SDL video (also on destruction).
  void Close();

 private:

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<render::SdlCanvas> canvas_;
  bool videoStarted_ = false;
  bool ttfStarted_ = false;
  bool fullscreen_ = false;
  /// Where the window was before fullscreen, to go back to.
  bool windowedKnown_ = false;
  int windowedX_ = 0;
  int windowedY_ = 0;
  int windowedW_ = 1280;
  int windowedH_ = 720;
  bool vsynced_ = false;
  std::string rendererName_;
};

}  // namespace sf::app

/*
 * Turns the command line's window flags into WindowOptions and manages the SDL window those
 * options describe. Parsing checks a value before storing it and reports the first problem through
 * `error`. Open starts video, text, window, renderer and canvas in that order, each step needing
 * the ones before it. When a step fails after video has started, it calls Close, which undoes only
 * what was started, in reverse. SetFullscreen works on the open window and remembers the windowed
 * rectangle to return to.
 */
#include "platform/app/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/SdlCanvas.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/web/WebPage.h"
#endif

namespace sf::app {

namespace {

// A variable that is set but empty counts as not set.
bool Has(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The whole text must be the number: "12px" is refused because parsing stops before the end, and
// so is a number too large for int. `out` may already be overwritten when this returns false, so
// callers pass a local.
bool ParseInt(std::string_view text, int& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// The finite check matters because from_chars accepts "inf" and "nan", and nan would slip through
// the caller's range tests, every comparison with it being false.
bool ParseSeconds(const std::string& text, double& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// Flags with a value are listed only in WindowFlagTakesValue. A new flag needs an entry in one of
// these two functions and a branch in ApplyWindowFlag.
bool IsWindowFlag(std::string_view flag) {
  return WindowFlagTakesValue(flag) || flag == "--show-fps" || flag == "--frame-stats" || flag == "--fullscreen" ||
         flag == "--no-vsync";
}

bool WindowFlagTakesValue(std::string_view flag) {
  return flag == "--screenshot" || flag == "--after" || flag == "--window-size" || flag == "--max-fps";
}

// Each branch writes to `options` only after its value has passed, so a refused flag leaves them
// as they were.
bool ApplyWindowFlag(std::string_view flag, const std::string& value, WindowOptions& options, std::string& error) {
  const std::string name(flag);
  if (flag == "--screenshot") {
    // A leading dash is refused so that "--screenshot --show-fps" is reported as a missing name
    // instead of writing a file called "--show-fps".
    if (value.empty() || value.rfind("-", 0) == 0) {
      error = "--screenshot needs a file name for the PNG, got '" + value + "'";
      return false;
    }
    options.screenshotPath = value;
  } else if (flag == "--after") {
    double seconds = 0.0;
    // Negative values must not get through, because a negative afterSeconds means the flag was not
    // given.
    if (!ParseSeconds(value, seconds) || seconds < 0.0 || seconds > 86400.0) {
      error = "--after needs a number of seconds from 0 to 86400, got '" + value + "'";
      return false;
    }
    options.afterSeconds = seconds;
  } else if (flag == "--window-size") {
    const auto x = value.find('x');
    int w = 0;
    int h = 0;
    // "1280x720" splits at index 4 into 1280 and 720; "1280x720x2" fails because "720x2" is not a
    // whole number. The test for a missing 'x' has to come first, as both substrings depend on the
    // position found.
    if (x == std::string::npos || !ParseInt(std::string_view(value).substr(0, x), w) ||
        !ParseInt(std::string_view(value).substr(x + 1), h) || w < 160 || h < 90 || w > 16384 || h > 16384) {
      error = "--window-size needs WIDTHxHEIGHT from 160x90 to 16384x16384, got '" + value + "'";
      return false;
    }
    options.width = w;
    options.height = h;
  } else if (flag == "--max-fps") {
    int fps = 0;
    if (!ParseInt(value, fps) || fps < 0 || fps > 1000) {
      error = "--max-fps needs a whole number from 0 (no cap) to 1000, got '" + value + "'";
      return false;
    }
    options.maxFps = fps;
  } else if (flag == "--show-fps") {
    options.showFps = true;
  } else if (flag == "--frame-stats") {
    options.frameStats = true;
  } else if (flag == "--fullscreen") {
    options.fullscreen = true;
  } else if (flag == "--no-vsync") {
    options.vsync = false;
  } else {
    error = "unknown flag '" + name + "'";
    return false;
  }
  return true;
}

// Flags are applied as they are read, so those before a bad one have already changed `options`
// when this returns false.
bool ParseWindowFlags(const std::vector<std::string>& args, WindowOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--screenshot=a=b.png" keeps "a=b.png" as its value. An
    // argument that does not start with "--" is left whole.
    if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag.resize(eq);
      inlineValue = true;
    }
    if (!IsWindowFlag(flag)) {
      error = "unknown flag '" + flag + "'";
      return false;
    }
    if (WindowFlagTakesValue(flag) && !inlineValue) {
      if (i + 1 >= args.size()) {
        error = "'" + flag + "' needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like and steps past it, so that it is not read
      // as a flag; ApplyWindowFlag judges whether it fits.
      value = args[++i];
    } else if (!WindowFlagTakesValue(flag) && inlineValue) {
      error = "'" + flag + "' takes no value";
      return false;
    }
    if (!ApplyWindowFlag(flag, value, options, error)) return false;
  }
  return true;
}

std::string WindowUsage() {
  return "  --screenshot FILE   write the frame as a PNG after --after seconds (default 1), then quit\n"
         "  --after SECONDS     real time before the screenshot; alone, quit after that long\n"
         "  --show-fps          draw the frame rate and frame time\n"
         "  --frame-stats       log the median and 99th percentile frame time at exit\n"
         "  --window-size WxH   starting window size (default 1280x720)\n"
         "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)\n"
         "  --no-vsync          do not wait for the display's refresh\n"
         "  --max-fps N         frame cap without vsync (default 120, 0 = none)\n"
         "  In play: F11 or Alt+Enter toggles fullscreen, F12 saves a screenshot.\n";
}

std::string NoDisplayReason() {
#if defined(__linux__)
  // An explicit driver (x11, wayland, kmsdrm, offscreen...) is the user's choice: try it.
  if (Has("SDL_VIDEODRIVER")) return {};
  // Without these SDL would fall back to an offscreen EGL driver and "succeed" with a
  // window nobody can see, or fail with a driver error; neither tells the player why.
  if (!Has("DISPLAY") && !Has("WAYLAND_DISPLAY")) return "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
#endif
  return {};
}

std::string NoDisplayMessage(const std::string& reason) {
  return "snackfall: cannot open a window: " + reason +
         ". To run without a display use --headless (with --seconds N) or --scenario FILE.";
}

Window::Window() = default;

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string& error) {
  if (const std::string reason = NoDisplayReason(); !reason.empty()) {
    error = NoDisplayMessage(reason);
    return false;
  }
  // SDL reads this hint when a texture is created, so it is set before the canvas exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = NoDisplayMessage(std::string("video could not start (") + SDL_GetError() + ")");
    return false;
  }
  // Recorded as soon as the start succeeds, so that Close on a later failure stops video exactly
  // once. ttfStarted_ works the same way.
  videoStarted_ = true;
  if (TTF_Init() != 0) {
    error = std::string("snackfall: text cannot be drawn: ") + TTF_GetError();
    Close();
    return false;
  }
  ttfStarted_ = true;
  render::FontFiles fonts;
  std::string fontError;
  // Looked up before the window is made, so a missing font ends the attempt without a window
  // appearing.
  if (!render::FindFonts(fonts, fontError)) {
    error = "snackfall: " + fontError;
    Close();
    return false;
  }

  // Fullscreen is a borderless window over the whole display (SetFullscreen), made
  // after the window: see SetFullscreen for why not SDL's own desktop fullscreen.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Local copies, since a browser build replaces the requested size with the canvas's.
  int width = options.width;
  int height = options.height;
#ifdef __EMSCRIPTEN__
  // In a page the window is the canvas, which fills the page and follows its size.
  web::CanvasSize(width, height);
#endif
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags);
  if (!window_) {
    error = NoDisplayMessage(std::string("the window could not be made (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  // Close leaves this flag alone, so after an earlier fullscreen session it could still be true,
  // and SetFullscreen(true) below would return without doing anything.
  fullscreen_ = false;
  SDL_SetWindowMinimumSize(window_, 320, 180);
  if (options.fullscreen) SetFullscreen(true);

  const Uint32 wanted =
      SDL_RENDERER_ACCELERATED | (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  renderer_ = SDL_CreateRenderer(window_, -1, wanted);
  if (!renderer_) {
    log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    // The second try asks for no particular features, so SDL may pick any driver, and vsync is no
    // longer requested.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (!renderer_) {
    error = NoDisplayMessage(std::string("nothing can draw into the window (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    rendererName_ = info.name ? info.name : "";
    // Taken from what the renderer reports, not from options.vsync, because a driver may not
    // honour the request.
    vsynced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  // Made last, because it needs a working renderer; Canvas() may be used only from here until
  // Close.
  canvas_ = std::make_unique<render::SdlCanvas>(renderer_, options.assetsDir + "/sprites", std::move(fonts));
  return true;
}

// SDL's desktop fullscreen asks the window manager to cover the screen and takes the
// new size as done; with no window manager (a bare X server) nothing resizes the
// window, and the game went on drawing a 1920x1080 frame into a 1280x720 window
// (cut off, and screenshots of it garbled). A borderless window moved and sized to
// the display is done by the X server itself, with or without a window manager, and
// the window's real size events keep the picture whole.
void Window::SetFullscreen(bool on) {
  // Skipping a repeated request also protects the saved rectangle: a second SetFullscreen(true)
  // would otherwise store the display's bounds as the windowed size.
  if (!window_ || on == fullscreen_) return;
  if (on) {
    // SDL gives a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds;
    // Asked before anything is changed, so on failure the window stays as it was and fullscreen_
    // stays false.
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
      log::Warning(std::string("fullscreen could not be switched: ") + SDL_GetError());
      return;
    }
    // Must be read before the border, position and size change below.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    windowedKnown_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowResizable(window_, SDL_FALSE);
    // Bounds are in desktop coordinates, so on a second display to the right of a 1920-wide one x
    // is 1920, not 0.
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    if (windowedKnown_) SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    else SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  fullscreen_ = on;
}

void Window::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

// Tears down in the reverse of Open's order: the canvas draws through the renderer and the
// renderer belongs to the window, so each goes before what it depends on. Pointers are nulled and
// flags cleared along the way, so this also works on a half-opened window, and a second call, such
// as the destructor's, does nothing.
void Window::Close() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ttfStarted_) TTF_Quit();
  ttfStarted_ = false;
  // SDL counts starts per subsystem, so this one stop matches the one start in Open.
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

}  // namespace sf::app

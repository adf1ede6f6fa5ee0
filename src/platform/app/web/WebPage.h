#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace sf {
class World;
}

/// The browser build's side of the window run: what differs when the game runs in a
/// web page (built only with emscripten; the page itself is shell.html and pre.js).
namespace sf::app::web {

/// Hands the frame loop to the browser: `frame` runs on each of the page's animation
/// frames until it returns false, then `done` runs once and the loop stops. Never
/// returns; the callers' objects stay alive for the frames.
[[noreturn]] void HandOverMainLoop(std::function<bool()> frame, std::function<void()> done);

/// The size of the page's canvas in CSS pixels; false when the page has none yet.
bool CanvasSize(int& width, int& height);

/// Answers the page's test hook (only on a page opened with ?test): read-only looks at
/// the running world, one query a call:
///   "scene"          the active scene's name
///   "position PATH"  the object's world position, "x y"
///   "text PATH"      a Label's text
///   "store KEY"      the progress store's whole number under KEY
///   "rect PATH"      a UiRect's rectangle in the canvas's CSS pixels, "x y w h"
///   "frames"         frame and work times so far in ms: "count median p99 median p99"
/// Anything else or a missing object answers "error: ..." naming what was wrong.
void SetProbe(std::function<World&()> world, SDL_Window* window, std::function<std::string()> frameTimes);

}  // namespace sf::app::web

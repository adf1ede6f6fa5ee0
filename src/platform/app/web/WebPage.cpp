/*
 * Lets the browser drive the game's frames and answers text queries about the running game.
 * HandOverMainLoop stores the two callbacks and gives RunFrame to the browser, which calls it
 * until the frame callback returns false. SetProbe supplies what Answer reads, and must come
 * before the handover because that call does not return. Both sets of callbacks live in function
 * statics, so they outlast the call that stored them.
 */
#include "platform/app/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/scenario/Paths.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::app::web {

namespace {

struct MainLoop {
  std::function<bool()> frame;
  std::function<void()> done;
};
MainLoop& TheLoop() {
  static MainLoop loop;
  return loop;
}

// A false or absent frame callback ends the run: the loop is cancelled first so that no further
// frame is called, then done runs, and the page is told last, after the shutdown work. Taking done
// out before calling it means it can run only once.
void RunFrame() {
  MainLoop& loop = TheLoop();
  if (loop.frame && loop.frame()) return;
  emscripten_cancel_main_loop();
  loop.frame = nullptr;
  if (auto done = std::exchange(loop.done, nullptr)) done();
  EM_ASM({
    if (Module.snackfallEnded) Module.snackfallEnded();
  });
}

// The world is fetched anew for each query, so answers follow a restart that replaces it.
struct Probe {
  std::function<World&()> world;
  SDL_Window* window = nullptr;
  std::function<std::string()> frameTimes;
};
Probe& TheProbe() {
  static Probe probe;
  return probe;
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
  return text;
}

// Splits the query at its first space, so a path may itself contain spaces: "text A B" asks for
// the text at "A B". Failures come back as strings starting with "error:".
std::string Answer(const std::string& query) {
  Probe& probe = TheProbe();
  if (!probe.world) return "error: the game is not running";
  World& world = probe.world();
  const auto space = query.find(' ');
  const std::string verb = query.substr(0, space);
  const std::string path = space == std::string::npos ? std::string() : query.substr(space + 1);
  if (verb == "scene") return world.ActiveSceneName();
  if (verb == "frames") return probe.frameTimes ? probe.frameTimes() : "error: no frame times";
  // The verbs from here on need a path; scene and frames were answered above without one.
  if (path.empty()) return "error: unknown query '" + query + "'";
  if (verb == "store") {
    const ProgressStore& store = store::Get();
    return store.HasKey(path) ? std::to_string(store.GetInt(path)) : "error: no key '" + path + "' in the store";
  }
  std::string error;
  GameObject* object = scenario::FindObjectAt(world, path, error);
  if (!object) return "error: " + error;
  if (verb == "position") {
    const Vec3 p = object->GetTransform().Position();
    return Number(p.x) + " " + Number(p.y);
  }
  if (verb == "text") {
    if (const auto* label = object->GetComponent<Label>()) return label->text;
    return "error: '" + path + "' has no Label";
  }
  if (verb == "rect") {
    const auto* rect = object->GetComponent<UiRect>();
    if (!rect) return "error: '" + path + "' has no UiRect";
    SDL_Renderer* renderer = probe.window ? SDL_GetRenderer(probe.window) : nullptr;
    if (!renderer) return "error: no renderer";
    const ScreenRect r = rect->Rect();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Both corners are converted and then subtracted, so the size is in window pixels too and any
    // letterbox offset cancels out of it.
    SDL_RenderLogicalToWindow(renderer, r.x, r.y, &x0, &y0);
    SDL_RenderLogicalToWindow(renderer, r.x + r.w, r.y + r.h, &x1, &y1);
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1 - x0) + " " +
           std::to_string(y1 - y0);
  }
  return "error: unknown query '" + query + "'";
}

}  // namespace

void HandOverMainLoop(std::function<bool()> frame, std::function<void()> done) {
  TheLoop() = {std::move(frame), std::move(done)};
  // Handing over leaves main by a JavaScript exception, and the exception handlers on
  // the way out give the callers' stack space back, although their objects (the engine,
  // the runner) stay in use. The page moves the stack pointer back below them once main
  // has been left (pre.js, postRun), so that later calls cannot overwrite them.
  const uintptr_t stackInUse = emscripten_stack_get_current();
  EM_ASM({ Module.snackfallLoopStack = $0; }, stackInUse);
  // A rate of 0 paces the loop by the browser's animation frames, and the final 1 makes the call
  // leave by an exception instead of returning, which is why the next line is unreachable.
  emscripten_set_main_loop(RunFrame, 0, 1);
  __builtin_unreachable();
}

bool CanvasSize(int& width, int& height) {
  double w = 0.0;
  double h = 0.0;
  // A canvas under one CSS pixel either way counts as having no size; the outputs are then left
  // untouched.
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1.0 || h < 1.0)
    return false;
  width = static_cast<int>(std::lround(w));
  height = static_cast<int>(std::lround(h));
  return true;
}

void SetProbe(std::function<World&()> world, SDL_Window* window, std::function<std::string()> frameTimes) {
  TheProbe() = {std::move(world), window, std::move(frameTimes)};
}

}  // namespace sf::app::web

// The page's test hook: answers only on a page opened with ?test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snackfall_probe(const char* query) {
  // Static so that the returned pointer outlives the call; the next query overwrites the text, so
  // the caller must copy it first.
  static std::string answer;
  const bool testing = EM_ASM_INT({ return Module.snackfallTesting ? 1 : 0; }) != 0;
  answer = testing ? sf::app::web::Answer(query ? query : "") : std::string("error: not a test page");
  return answer.c_str();
}

/*
 * Plays the game at random through made-up SDL events and judges from the log and from memory
 * figures whether the run held up. Act is called before a frame and Watch after it. Act plans
 * whole gestures into a shared queue and hands in the events that have come due, while Watch
 * records figures for the visits and over time. Report prints the lot and takes its verdict from
 * the logged errors and from Judge, which looks for a rising trend within each scene.
 */
#include "platform/app/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Focus.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature, so both are asked
// and lead to the same switch.
#define SF_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SF_MONKEY_ASAN 1
#endif
#endif

#if defined(SF_MONKEY_ASAN)
// The address sanitizer's own count of the bytes handed out and not freed (freed
// blocks waiting in its quarantine are not counted).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#include <malloc.h>
// mallinfo2 arrived with glibc 2.33 and counts in size_t; the older mallinfo uses int, which
// cannot hold large heaps.
#define SF_MONKEY_MALLINFO2 1
#endif

namespace sf::app {

namespace {

/// A sample every ten seconds of game time.
constexpr long long kSampleFrames = 600;
/// A visit's figures are taken after this many frames in the scene: its objects are
/// awake and started, and what its first frame made is there.
constexpr int kVisitSettleFrames = 2;

/// The keys a player might hit: the game's own and a few strays.
constexpr SDL_Keycode kKeys[] = {SDLK_LEFT,  SDLK_RIGHT, SDLK_UP,  SDLK_DOWN, SDLK_a,      SDLK_d, SDLK_w,
                                 SDLK_s,     SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB, SDLK_p, SDLK_q,
                                 SDLK_x,     SDLK_z,     SDLK_BACKSPACE};
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,       SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,       SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
// SDL reads `which` as a device index in the added event and as an instance id in the other
// controller events; the monkey puts 0 in both.
constexpr SDL_JoystickID kPad = 0;

// An SDL_Event is a union with no initial value, so it is zeroed first and the fields a caller
// leaves alone read as 0.
SDL_Event Blank(Uint32 type) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  return event;
}

std::string Megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
  return text;
}

// The sign is written apart from the magnitude, so that a rise shows its plus: -1572864 bytes
// gives "-1.5 MB" and 12 objects give "+12".
std::string Signed(double value, bool megabytes) {
  const std::string magnitude =
      megabytes ? Megabytes(std::abs(value)) : std::to_string(static_cast<long long>(std::llround(std::abs(value))));
  return (value < 0 ? "-" : "+") + magnitude;
}

}  // namespace

// The listener holds `this`, so the object must stay where it is and take the listener off when it
// dies. The first jump falls on a frame from 600 to 2999, which is 10 to 50 seconds into the game.
Monkey::Monkey(std::uint64_t seed) : random_(seed ^ 0x6d6f6e6b6579ull) {
  log::SetListener([this](log::Level level, std::string_view text) {
    if (level != log::Level::Error) return;
    ++errors_;
    // Every error is counted but only the first ten texts are kept, so a message repeated each
    // frame does not itself make the heap grow.
    if (firstErrors_.size() < 10) firstErrors_.emplace_back(text);
  });
  nextJump_ = 600 + static_cast<long long>(random_() % 2400);
}

Monkey::~Monkey() { log::SetListener({}); }

std::size_t Monkey::HeapBytes() {
#if defined(SF_MONKEY_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(SF_MONKEY_MALLINFO2)
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps on their own are missing from uordblks; hblkhd adds them.
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

// Fits one least-squares slope to all scenes, measuring each visit from its own scene's mean. Take
// scene A with 10 at frame 100 and 14 at frame 300, and scene B with 50 at 200 and 54 at 400. Each
// of the four visits adds 200 to `across` and 10000 to `spread`, so the slope is 800 / 40000 =
// 0.02. Over the 300 frames from 100 to 400 that is a rise of 6, and the gap between A and B plays
// no part.
double Monkey::Rise(const std::vector<VisitFigure>& figures) {
  struct Sums {
    double n = 0, x = 0, y = 0;
  };
  std::map<std::string, Sums> byScene;
  for (const VisitFigure& f : figures) {
    Sums& s = byScene[f.scene];
    s.n += 1;
    s.x += static_cast<double>(f.frame);
    s.y += f.value;
  }
  double across = 0, spread = 0;
  long long first = 0, last = 0;
  bool any = false;
  for (const VisitFigure& f : figures) {
    const Sums& s = byScene[f.scene];
    // A scene seen once lies on its own mean and would add zero to both sums, but its frame could
    // still widen the span that the slope is multiplied by.
    if (s.n < 2) continue;
    const double dx = static_cast<double>(f.frame) - s.x / s.n;
    across += dx * (f.value - s.y / s.n);
    spread += dx * dx;
    first = any ? std::min(first, f.frame) : f.frame;
    last = any ? std::max(last, f.frame) : f.frame;
    any = true;
  }
  // With no scene seen twice there is no slope, and this avoids dividing zero by zero.
  if (spread <= 0) return 0.0;
  return across / spread * static_cast<double>(last - first);
}

std::vector<Monkey::VisitFigure> Monkey::AfterWarmUp(const std::vector<VisitFigure>& figures, long long fromFrame) {
  std::set<std::string> seen;
  std::vector<VisitFigure> kept;
  for (const VisitFigure& f : figures) {
    // The scene is marked as seen before the frame is tested, so a first visit inside the warm-up
    // uses up the exemption. With `fromFrame` 3000, a scene visited at 500 and 4000 keeps the
    // visit at 4000, while one first entered at 5000 loses that visit. The figures must therefore
    // come in the order of the visits.
    const bool first = seen.insert(f.scene).second;
    if (!first && f.frame >= fromFrame) kept.push_back(f);
  }
  return kept;
}

// The first two numbers in statm are the total and the resident size, both in pages: 3000 resident
// pages of 4096 bytes are 12288000 bytes. Where the file is missing the read fails and the answer
// is 0.
std::size_t Monkey::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Act advances `frame_` before it plans and empties the queue afterwards, so a delay of 0 is
// handed in within the same call.
void Monkey::Later(long long framesFromNow, const SDL_Event& event) { pending_.push_back({frame_ + framesFromNow, event}); }

void Monkey::TapButton(World& world) {
  std::vector<std::pair<Button*, ScreenRect>> visible;
  for (Button* button : ui::FocusableButtons(world))
    if (const UiRect* rect = button->Object().GetComponent<UiRect>()) visible.emplace_back(button, rect->Rect());
  ++taps_;
  float x = 0, y = 0;
  // One tap in eight misses on purpose; with no button to aim at, each tap lands anywhere.
  if (visible.empty() || random_() % 8 == 0) {
    // A tap on nothing in particular.
    x = static_cast<float>(random_() % static_cast<unsigned>(kVirtualWidth));
    y = static_cast<float>(random_() % static_cast<unsigned>(kVirtualHeight));
  } else {
    // The draw runs from 0 to 0.999 of each side, so the far edge is not reached. On a button 200
    // wide at x 40, a draw of 250 gives x = 90.
    const ScreenRect& r = visible[random_() % visible.size()].second;
    x = r.x + r.w * static_cast<float>(random_() % 1000) / 1000.0f;
    y = r.y + r.h * static_cast<float>(random_() % 1000) / 1000.0f;
  }
  SDL_Event down = Blank(SDL_MOUSEBUTTONDOWN);
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.clicks = 1;
  down.button.x = static_cast<Sint32>(x);
  down.button.y = static_cast<Sint32>(y);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  Later(0, down);
  // The release follows 1 to 12 frames later, never in the frame of the press, so the game runs at
  // least one frame with the button held.
  Later(1 + static_cast<long long>(random_() % 12), up);
}

void Monkey::Drag() {
  ++drags_;
  // A drag can still be under way when the next begins; a fresh finger id keeps their events
  // apart.
  const SDL_FingerID finger = nextFinger_++;
  float x = static_cast<float>(random_() % 1000) / 1000.0f;
  float y = static_cast<float>(random_() % 1000) / 1000.0f;
  SDL_Event e = Blank(SDL_FINGERDOWN);
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  Later(0, e);
  // A drag lasts 5 to 94 frames and moves on every third one. With a length of 5 the motions come
  // after 1 and 4 frames and the finger lifts after 6, so the lift follows the last motion.
  const long long length = 5 + static_cast<long long>(random_() % 90);
  for (long long i = 1; i <= length; i += 3) {
    // Finger positions are fractions of the window, as SDL reports them, and a step is at most
    // 0.025 either way. The clamp keeps the path inside 0 to 1.
    const float dx = (static_cast<float>(random_() % 1000) / 1000.0f - 0.5f) * 0.05f;
    const float dy = (static_cast<float>(random_() % 1000) / 1000.0f - 0.5f) * 0.05f;
    x = std::clamp(x + dx, 0.0f, 1.0f);
    y = std::clamp(y + dy, 0.0f, 1.0f);
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    Later(i, e);
  }
  e.type = SDL_FINGERUP;
  // The same event is reused for the whole drag, so the last motion's step has to be cleared
  // before the finger lifts.
  e.tfinger.dx = e.tfinger.dy = 0.0f;
  Later(length + 1, e);
}

void Monkey::Key() {
  ++keys_;
  const SDL_Keycode key = kKeys[random_() % std::size(kKeys)];
  SDL_Event down = Blank(SDL_KEYDOWN);
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = key;
  down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  Later(0, down);
  Later(1 + static_cast<long long>(random_() % 40), up);
}

void Monkey::Pad() {
  ++padInputs_;
  // The gamepad is announced once, on its first use. It is queued before that first input and for
  // the same frame, and the stable sort in Act keeps the two in this order.
  if (!padAdded_) {
    SDL_Event added = Blank(SDL_CONTROLLERDEVICEADDED);
    added.cdevice.which = kPad;
    Later(0, added);
    padAdded_ = true;
  }
  if (random_() % 2 == 0) {
    SDL_Event axis = Blank(SDL_CONTROLLERAXISMOTION);
    axis.caxis.which = kPad;
    axis.caxis.axis = static_cast<Uint8>(random_() % 2 == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY);
    // The remainder runs from 0 to 65534, giving -32767 to 32767: an even range about the centre
    // that fits in Sint16.
    axis.caxis.value = static_cast<Sint16>(static_cast<int>(random_() % 65535) - 32767);
    Later(0, axis);
    // A stick sends nothing more until it moves, so without this return to 0 the push would last
    // until another draw on the same axis.
    SDL_Event back = axis;
    back.caxis.value = 0;
    Later(5 + static_cast<long long>(random_() % 60), back);
  } else {
    SDL_Event down = Blank(SDL_CONTROLLERBUTTONDOWN);
    down.cbutton.which = kPad;
    down.cbutton.button = static_cast<Uint8>(kPadButtons[random_() % std::size(kPadButtons)]);
    down.cbutton.state = SDL_PRESSED;
    SDL_Event up = down;
    up.type = SDL_CONTROLLERBUTTONUP;
    up.cbutton.state = SDL_RELEASED;
    Later(0, down);
    Later(1 + static_cast<long long>(random_() % 20), up);
  }
}

void Monkey::Act(World& world, std::vector<SDL_Event>& events, std::string& sceneJump) {
  ++frame_;
  scenes_.insert(world.ActiveSceneName());
  if (frame_ >= nextJump_) {
    // Every scene, also those no button leads to; what is held goes up first.
    const std::vector<std::string> names = world.Scenes().Names();
    if (!names.empty()) {
      // The caller does the loading; `jumped_` tells Watch that the scene started afresh, even
      // when the draw names the scene already running.
      sceneJump = names[random_() % names.size()];
      ++jumps_;
      jumped_ = true;
    }
    nextJump_ = frame_ + 600 + static_cast<long long>(random_() % 3000);
  }
  // Out of 1000 draws, 25 tap, 8 drag, 20 press a key and 15 use the gamepad. The other 932 do
  // nothing, which leaves about four actions a second at 60 frames a second.
  const unsigned roll = static_cast<unsigned>(random_() % 1000);
  if (roll < 25) TapButton(world);
  else if (roll < 33) Drag();
  else if (roll < 53) Key();
  else if (roll < 68) Pad();
  // Hand in what is due, in the order it was planned.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
  // After sorting, everything due stands at the front, so it can be handed over in one pass and
  // erased as one block; later releases and motions wait.
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].frame <= frame_) events.push_back(pending_[due++].event);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

// Objects already marked as destroyed may still be in the world's list; they are left out so that
// the count does not depend on when they are removed.
Monkey::Sample Monkey::Take(const World& world) const {
  Sample sample;
  sample.frame = frame_;
  for (const auto& object : world.Objects())
    if (!object->IsDestroyed()) ++sample.objects;
  sample.bytes = ResidentBytes();
  sample.heap = HeapBytes();
  return sample;
}

void Monkey::Watch(const World& world) {
  // A scene loaded by the game (at the end of a frame) has run no frame yet; one the
  // monkey jumped to was loaded before this frame and has run it.
  const std::string& scene = world.ActiveSceneName();
  // The two starting values differ by the frame a jumped-to scene has already run. After a jump
  // the count goes 1, 2 and after a load by the game 0, 1, 2, so both visits are measured after
  // two frames of their own. A new world counts as a new visit even under the same scene name.
  if (&world != watchedWorld_ || scene != watchedScene_ || jumped_) {
    framesInScene_ = jumped_ && &world == watchedWorld_ ? 1 : 0;
    watchedScene_ = scene;
    watchedWorld_ = &world;
  } else if (framesInScene_ >= 0) {
    ++framesInScene_;
  }
  jumped_ = false;
  if (framesInScene_ == kVisitSettleFrames) {
    visits_.push_back({scene, Take(world)});
    // -1 parks the counter, so a visit is recorded once however long it lasts. A visit that ends
    // before its second frame leaves no record.
    framesInScene_ = -1;
  }
  // Testing for 1 rather than 0 takes the samples at frames 1, 601, 1201 and so on, so even a
  // short run has a figure for its start.
  if (frame_ % kSampleFrames == 1) samples_.push_back(Take(world));
}

bool Monkey::Report(const World& world, std::ostream& out) const {
  std::string visited;
  for (const std::string& s : scenes_) visited += (visited.empty() ? "" : ", ") + s;
  out << "monkey: " << frame_ << " frames (" << static_cast<double>(frame_) / 60.0 << " s of game time), " << taps_
      << " taps, " << drags_ << " drags, " << keys_ << " keys, " << padInputs_ << " gamepad inputs, " << jumps_
      << " scene jumps; scenes: " << visited << "\n";
  if (!samples_.empty()) {
    std::size_t peakObjects = 0, peakBytes = 0;
    for (const Sample& s : samples_) {
      peakObjects = std::max(peakObjects, s.objects);
      peakBytes = std::max(peakBytes, s.bytes);
    }
    out << "monkey: objects " << samples_.front().objects << " at start, " << samples_.back().objects << " at end, "
        << peakObjects << " at most\n";
    out << "monkey: memory " << Megabytes(static_cast<double>(samples_.front().bytes)) << " at start, "
        << Megabytes(static_cast<double>(samples_.back().bytes)) << " at end, "
        << Megabytes(static_cast<double>(peakBytes)) << " at most (resident)";
    // Zero means that this build cannot tell the heap in use, so the figure is left out rather
    // than printed as 0.0 MB.
    if (samples_.front().heap)
      out << "; heap in use " << Megabytes(static_cast<double>(samples_.front().heap)) << " at start, "
          << Megabytes(static_cast<double>(samples_.back().heap)) << " at end";
    out << "\n";
  }

  const Growth growth = Judge();
  out << "monkey: " << visits_.size() << " scene visits; at their start, after the warm-up (" << growth.visitsCounted
      << " of them counted, from frame " << growth.warmUpFrames << "): objects " << Signed(growth.objects, false)
      << (growth.objectsGrow ? " -- KEEPS GROWING" : "");
  if (growth.heapKnown)
    out << ", heap in use " << Signed(growth.heap, true) << (growth.heapGrows ? " -- KEEPS GROWING" : "");
  out << ", resident " << Signed(growth.resident, true) << (growth.residentGrows ? " -- KEEPS GROWING" : "") << "\n";
  const long long warmUp = growth.warmUpFrames;
  const bool heapKnown = growth.heapKnown;
  // Each scene: its first visit, then the lowest and highest after the warm-up.
  std::map<std::string, std::vector<const Visit*>> byScene;
  for (const Visit& v : visits_) byScene[v.scene].push_back(&v);
  for (const auto& [scene, list] : byScene) {
    out << "monkey:   " << scene << ": " << list.size() << " visit(s), at the first objects " << list.front()->start.objects;
    if (heapKnown) out << " heap " << Megabytes(static_cast<double>(list.front()->start.heap));
    out << " resident " << Megabytes(static_cast<double>(list.front()->start.bytes));
    std::size_t loObjects = SIZE_MAX, hiObjects = 0, loHeap = SIZE_MAX, hiHeap = 0, loBytes = SIZE_MAX, hiBytes = 0;
    bool counted = false;
    // Starting at 1 and skipping the warm-up applies the same rule as AfterWarmUp, so these ranges
    // cover the visits that Judge looks at.
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (list[i]->start.frame < warmUp) continue;
      counted = true;
      loObjects = std::min(loObjects, list[i]->start.objects);
      hiObjects = std::max(hiObjects, list[i]->start.objects);
      loHeap = std::min(loHeap, list[i]->start.heap);
      hiHeap = std::max(hiHeap, list[i]->start.heap);
      loBytes = std::min(loBytes, list[i]->start.bytes);
      hiBytes = std::max(hiBytes, list[i]->start.bytes);
    }
    // Without a counted visit the lows still hold SIZE_MAX, so the ranges are printed only when
    // there was one.
    if (counted) {
      out << "; after the warm-up objects " << loObjects << ".." << hiObjects;
      if (heapKnown)
        out << " heap " << Megabytes(static_cast<double>(loHeap)) << ".." << Megabytes(static_cast<double>(hiHeap));
      out << " resident " << Megabytes(static_cast<double>(loBytes)) << ".." << Megabytes(static_cast<double>(hiBytes));
    }
    out << "\n";
  }
  out << "monkey: " << errors_ << " error(s) logged\n";
  for (const std::string& e : firstErrors_) out << "monkey:   " << e << "\n";
  (void)world;
  // A heap that cannot be measured does not fail the run: Judge then sets its rise to 0, which is
  // below the allowance.
  return errors_ == 0 && !growth.objectsGrow && !growth.heapGrows && !growth.residentGrows;
}

Monkey::Growth Monkey::Judge() const {
  // A scene that is entered again should start as it did before: what its objects,
  // sprites and sounds took is given back when it is left. So growth is judged at the
  // start of each visit, after a warm-up (the first quarter of the run, and each
  // scene's first visit, where caches fill once), never start against end.
  Growth g;
  // In a run of 36000 frames the visits before frame 9000 are left out.
  g.warmUpFrames = frame_ / 4;
  g.heapKnown = !visits_.empty() && visits_.front().start.heap > 0;
  std::vector<VisitFigure> objects, heap, resident;
  for (const Visit& v : visits_) {
    objects.push_back({v.scene, v.start.frame, static_cast<double>(v.start.objects)});
    heap.push_back({v.scene, v.start.frame, static_cast<double>(v.start.heap)});
    resident.push_back({v.scene, v.start.frame, static_cast<double>(v.start.bytes)});
  }
  objects = AfterWarmUp(objects, g.warmUpFrames);
  heap = AfterWarmUp(heap, g.warmUpFrames);
  resident = AfterWarmUp(resident, g.warmUpFrames);
  std::map<std::string, std::size_t> perScene;
  for (const VisitFigure& f : objects) ++perScene[f.scene];
  // The three lists hold the same visits, so counting one of them is enough. Scenes left with a
  // single visit are not counted, because Rise ignores them as well.
  for (const auto& [scene, n] : perScene) g.visitsCounted += n >= 2 ? n : 0;
  const auto mean = [](const std::vector<VisitFigure>& figures) {
    double sum = 0;
    for (const VisitFigure& f : figures) sum += f.value;
    // With no visits kept the mean is 0, and the fixed minimum of each allowance applies.
    return figures.empty() ? 0.0 : sum / static_cast<double>(figures.size());
  };
  constexpr double kMegabyte = 1024.0 * 1024.0;
  g.objects = Rise(objects);
  g.heap = g.heapKnown ? Rise(heap) : 0.0;
  g.resident = Rise(resident);
  // The allowances: a few objects (the music that outlives scenes, a pickup more or
  // less in a scene's first frames) and a little allocator noise; resident memory
  // also holds what the allocator (and the sanitizer's quarantine) keeps for reuse,
  // so it is allowed much more.
  g.objectsGrow = g.objects > std::max(20.0, 0.1 * mean(objects));
  // The allowance is the larger of a fixed minimum and a share of the mean, so small scenes are
  // not failed for noise. A mean heap of 40 MB may rise by 10 MB, one of 4 MB by 2 MB; a mean of
  // 300 objects may rise by 30, one of 100 by 20. Only a rise beyond the allowance counts, and a
  // fall never does.
  g.heapGrows = g.heap > std::max(2.0 * kMegabyte, 0.25 * mean(heap));
  g.residentGrows = g.resident > std::max(128.0 * kMegabyte, 0.5 * mean(resident));
  return g;
}

}  // namespace sf::app

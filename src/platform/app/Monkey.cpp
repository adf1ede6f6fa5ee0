#include "platform/app/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Focus.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::app {

namespace {

/// A sample every ten seconds of game time.
constexpr long long kSampleFrames = 600;

/// The keys a player might hit: the game's own and a few strays.
constexpr SDL_Keycode kKeys[] = {SDLK_LEFT,  SDLK_RIGHT, SDLK_UP,  SDLK_DOWN, SDLK_a,      SDLK_d, SDLK_w,
                                 SDLK_s,     SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB, SDLK_p, SDLK_q,
                                 SDLK_x,     SDLK_z,     SDLK_BACKSPACE};
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,       SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,       SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
constexpr SDL_JoystickID kPad = 0;

SDL_Event Blank(Uint32 type) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  return event;
}

/// Growing at every quarter of the run and by far at its end: a leak, not a scene's size.
bool KeepsGrowing(const std::vector<std::size_t>& values, double factor, std::size_t slack) {
  if (values.size() < 8) return false;
  std::size_t quarter[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::size_t& q = quarter[std::min<std::size_t>(3, i * 4 / values.size())];
    q = std::max(q, values[i]);
  }
  const bool rising = quarter[0] < quarter[1] && quarter[1] < quarter[2] && quarter[2] < quarter[3];
  return rising && static_cast<double>(quarter[3]) > static_cast<double>(quarter[0]) * factor &&
         quarter[3] > quarter[0] + slack;
}

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

}  // namespace

Monkey::Monkey(std::uint64_t seed) : random_(seed ^ 0x6d6f6e6b6579ull) {
  log::SetListener([this](log::Level level, std::string_view text) {
    if (level != log::Level::Error) return;
    ++errors_;
    if (firstErrors_.size() < 10) firstErrors_.emplace_back(text);
  });
  nextJump_ = 600 + static_cast<long long>(random_() % 2400);
}

Monkey::~Monkey() { log::SetListener({}); }

std::size_t Monkey::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void Monkey::Later(long long framesFromNow, const SDL_Event& event) { pending_.push_back({frame_ + framesFromNow, event}); }

void Monkey::TapButton(World& world) {
  std::vector<std::pair<Button*, ScreenRect>> visible;
  for (Button* button : ui::FocusableButtons(world))
    if (const UiRect* rect = button->Object().GetComponent<UiRect>()) visible.emplace_back(button, rect->Rect());
  ++taps_;
  float x = 0, y = 0;
  if (visible.empty() || random_() % 8 == 0) {
    // A tap on nothing in particular.
    x = static_cast<float>(random_() % static_cast<unsigned>(kVirtualWidth));
    y = static_cast<float>(random_() % static_cast<unsigned>(kVirtualHeight));
  } else {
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
  Later(1 + static_cast<long long>(random_() % 12), up);
}

void Monkey::Drag() {
  ++drags_;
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
  const long long length = 5 + static_cast<long long>(random_() % 90);
  for (long long i = 1; i <= length; i += 3) {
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
    axis.caxis.value = static_cast<Sint16>(static_cast<int>(random_() % 65535) - 32767);
    Later(0, axis);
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
      sceneJump = names[random_() % names.size()];
      ++jumps_;
    }
    nextJump_ = frame_ + 600 + static_cast<long long>(random_() % 3000);
  }
  const unsigned roll = static_cast<unsigned>(random_() % 1000);
  if (roll < 25) TapButton(world);
  else if (roll < 33) Drag();
  else if (roll < 53) Key();
  else if (roll < 68) Pad();
  // Hand in what is due, in the order it was planned.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].frame <= frame_) events.push_back(pending_[due++].event);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

void Monkey::Watch(const World& world) {
  if (frame_ % kSampleFrames != 1) return;
  std::size_t live = 0;
  for (const auto& object : world.Objects())
    if (!object->IsDestroyed()) ++live;
  samples_.push_back({live, ResidentBytes()});
}

bool Monkey::Report(const World& world, std::ostream& out) const {
  std::vector<std::size_t> objects, bytes;
  for (const Sample& s : samples_) {
    objects.push_back(s.objects);
    bytes.push_back(s.bytes);
  }
  const bool objectsGrow = KeepsGrowing(objects, 1.5, 200);
  const bool memoryGrows = KeepsGrowing(bytes, 1.5, std::size_t{64} << 20);
  std::string visited;
  for (const std::string& s : scenes_) visited += (visited.empty() ? "" : ", ") + s;
  out << "monkey: " << frame_ << " frames (" << static_cast<double>(frame_) / 60.0 << " s of game time), " << taps_
      << " taps, " << drags_ << " drags, " << keys_ << " keys, " << padInputs_ << " gamepad inputs, " << jumps_
      << " scene jumps; scenes: " << visited << "\n";
  if (!samples_.empty()) {
    const auto peakObjects = *std::max_element(objects.begin(), objects.end());
    const auto peakBytes = *std::max_element(bytes.begin(), bytes.end());
    out << "monkey: objects " << objects.front() << " at start, " << objects.back() << " at end, " << peakObjects
        << " at most" << (objectsGrow ? " -- KEEPS GROWING" : "") << "\n";
    out << "monkey: memory " << Megabytes(bytes.front()) << " at start, " << Megabytes(bytes.back()) << " at end, "
        << Megabytes(peakBytes) << " at most" << (memoryGrows ? " -- KEEPS GROWING" : "") << "\n";
  }
  out << "monkey: " << errors_ << " error(s) logged\n";
  for (const std::string& e : firstErrors_) out << "monkey:   " << e << "\n";
  (void)world;
  return errors_ == 0 && !objectsGrow && !memoryGrows;
}

}  // namespace sf::app

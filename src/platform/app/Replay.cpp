/*
 * Records a run as lines of text and plays it back, comparing state hashes to find where the two
 * part. While recording, input, scene jumps and restarts queue up in a Recorder until BeforeFrame
 * writes them under the coming frame's number, and AfterFrame adds the resulting hash. The order
 * is therefore Open, Begin, then BeforeFrame and AfterFrame around each frame, and Finish.
 * ReadRecording checks such a file line by line and builds a Recording, which PlayRecording feeds
 * to an engine. RunDriven and RunHeadlessDriven are the live loop that can drive a monkey and a
 * recorder together.
 */
#include "platform/app/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/Monkey.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/ActionBindings.h"
#include "platform/settings/Settings.h"
#include "platform/core/EngineWorld.h"
#include "platform/input/InputSystem.h"

namespace sf::app {

namespace {

// ReadRecording compares the whole first line with this text, so changing it makes every existing
// recording unreadable.
constexpr const char* kMagic = "snackfall-recording 1";
/// Far beyond any run (about 52 days at 60 frames a second); a bigger frame number is
/// a broken file, not a long run.
constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 28;

// Held but not owned: nothing here deletes it, so whoever sets it must set it back to null before
// the recorder goes away.
Recorder* activeRecorder = nullptr;

/// Text with spaces and odd bytes as %XX, so that every value is one word of its line.
std::string Encode(std::string_view text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Unsigned, so that a byte above 0x7f shifts to an index of 8 to 15 below and not to a
    // negative one.
    const auto c = static_cast<unsigned char>(ch);
    // The percent sign is escaped too, or Decode would take it for the start of an escape: "a b%"
    // becomes "a%20b%25".
    if (c > 0x20 && c < 0x7f && c != '%') out += ch;
    else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  // An empty word would vanish when Words splits the line. No other text encodes to a lone %,
  // since a real percent sign becomes "%25".
  return out.empty() ? "%" : out;  // a lone % is the empty text
}

// Takes both cases because Encode writes capitals and HexBytes small letters; -1 marks anything
// else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inverse of Encode. On false, `out` holds whatever was decoded before the broken escape.
bool Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text == "%") return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%20" passes with i = 0 and size 3, while "%2" fails
    // because 0 + 2 reaches its size.
    if (i + 2 >= text.size()) return false;
    const int hi = HexDigit(text[i + 1]);
    const int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    // Lands on the second digit; the loop's own step then moves past it.
    i += 2;
  }
  return true;
}

// Writes the bytes in memory order with no size or type beside them, so the reader must already
// know the layout.
std::string HexBytes(const void* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// An odd number of digits is refused, and empty text gives empty bytes. The caller checks the
// length it expects.
bool FromHexBytes(std::string_view text, std::string& out) {
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// The whole text must be the number: "12x" is refused because parsing stops before its end, though
// `out` is then already 12. Signs and a 0x prefix are refused as well, and so is a value beyond 64
// bits.
bool ParseU64(std::string_view text, std::uint64_t& out, int base = 10) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// Like ParseU64, but a leading minus is allowed and the value must fit an int.
bool ParseInt(std::string_view text, int& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// The words are views into `line`, so they die as soon as that string changes. Only spaces
// separate; a run of them counts as one gap.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > begin) words.push_back(line.substr(begin, i - begin));
  }
  return words;
}

// The total comes first and the parts follow in array order, which is the order ParseHash relies
// on.
std::string HashWords(const StateHash& hash) {
  std::string text = Hex(hash.total);
  for (const std::uint64_t part : hash.parts) text += " " + Hex(part);
  return text;
}

// `from` is the index of the total, 2 on the 'h' and 'end' lines after the kind and the frame. The
// word count must match exactly, so a hash with more or fewer parts is refused.
bool ParseHash(const std::vector<std::string_view>& words, std::size_t from, StateHash& out) {
  if (words.size() != from + 1 + StateHash::kParts) return false;
  if (!ParseU64(words[from], out.total, 16)) return false;
  for (std::size_t i = 0; i < StateHash::kParts; ++i)
    if (!ParseU64(words[from + 1 + i], out.parts[i], 16)) return false;
  return true;
}

// Keeps the exact bits, which decimal text could round: 1.0f is written as 3f800000. A replay thus
// steps by precisely the recorded length.
std::string FloatBits(float value) {
  char text[16];
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::snprintf(text, sizeof text, "%08x", bits);
  return text;
}

}  // namespace

// Guards both Recorder::Event and ReadRecording. Events are stored as raw bytes, so a type may be
// added only if those bytes still mean the same in another process.
bool Replayable(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_WINDOWEVENT: return true;
    default: return false;
  }
}

// A focus change reaches the world before the input system sees the same event; other window
// events are only forwarded.
void ApplyPlayerEvent(EngineWorld& world, const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.FocusRegained();
    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.FocusLost();
  }
  input::ForwardEvent(world, event);
}

Recorder* ActiveRecorder() { return activeRecorder; }
void SetActiveRecorder(Recorder* recorder) { activeRecorder = recorder; }

// ---- Writing ------------------------------------------------------------------------

bool Recorder::Open(const std::string& path, std::string& error) {
  // Truncation empties an existing file at once, even if the run then records nothing.
  file_.open(path, std::ios::out | std::ios::trunc);
  path_ = path;
  if (!file_) {
    error = "cannot write the recording '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

// Writes the header that ReadRecording expects before 'begin'; the seed and scene lines are
// mandatory there. Free text goes through Encode so that it stays one word.
void Recorder::Begin(const RecordingStart& start) {
  file_ << kMagic << "\n";
  file_ << "build " << Encode(start.build) << "\n";
  file_ << "mode " << Encode(start.mode) << "\n";
  file_ << "seed " << start.seed << "\n";
  file_ << "scene " << Encode(start.scene) << "\n";
  file_ << "autopilot " << start.autopilot;
  // Left out when empty, which gives the two-word form of the line.
  if (!start.autopilotStyle.empty()) file_ << " " << Encode(start.autopilotStyle);
  file_ << "\n";
  file_ << "settings " << Encode(start.settingsJson) << "\n";
  for (const auto& [key, value] : start.store) file_ << "store " << Encode(key) << " " << value << "\n";
  if (start.gamesServiceFile) file_ << "games-service " << Encode(*start.gamesServiceFile) << "\n";
  file_ << "begin\n";
  frames_ = 0;
  lastSeconds_ = 1.0f / 60.0f;
}

void Recorder::Event(const SDL_Event& event) {
  if (!Replayable(event)) return;
  SDL_Event copy = event;
  copy.common.timestamp = 0;  // SDL's clock is not part of the game
  // The event belongs to the frame still to come: after 4 frames it is labelled 5, and BeforeFrame
  // raises the count to 5 before writing it.
  coming_.push_back("e " + std::to_string(frames_ + 1) + " " + HexBytes(&copy, sizeof copy));
}

void Recorder::SceneJump(const std::string& scene) {
  // An empty name would read back as no jump, so callers pass only a real scene.
  coming_.push_back("s " + std::to_string(frames_ + 1) + " " + Encode(scene));
}

void Recorder::Restart() { coming_.push_back("r " + std::to_string(frames_ + 1)); }

void Recorder::BeforeFrame(float seconds) {
  ++frames_;
  // What came before a frame is written with it; what came after the last is not part of the run.
  for (const std::string& line : coming_) file_ << line << "\n";
  coming_.clear();
  // A length is written only when it changes, and always for frame 1. Lengths a, a, b give 'd'
  // lines for frames 1 and 3, and ReadRecording fills in frame 2.
  if (seconds != lastSeconds_ || frames_ == 1) file_ << "d " << frames_ << " " << FloatBits(seconds) << "\n";
  lastSeconds_ = seconds;
}

void Recorder::AfterFrame(const World& world) {
  // Kept for Finish, which may be called when the world can no longer be hashed.
  last_ = HashState(world);
  file_ << "h " << frames_ << " " << HashWords(*last_) << "\n";
}

// With no frame run there is no kept hash, so the world is hashed as it stands.
bool Recorder::Finish(const World& world) {
  // The state after the last frame: a window run has already ended the world by now.
  file_ << "end " << frames_ << " " << HashWords(last_ ? *last_ : HashState(world)) << "\n";
  file_.flush();
  // Stream errors stick, so this one test covers every write since Open; the flush before it
  // brings out failures of text still in the buffer.
  const bool good = static_cast<bool>(file_);
  file_.close();
  return good;
}

// ---- Reading ------------------------------------------------------------------------

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
  // Clears anything from an earlier read. After a failure `out` may be partly filled and should
  // not be used.
  out = Recording{};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": " + (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  std::string line;
  std::size_t number = 0;
  // Captures by reference, so it reports the line being read at the time of the call, and returns
  // false so that callers can return it directly.
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  // The reader moves from header to body at 'begin' and to finished at 'end'; after that only
  // blank lines are accepted.
  bool inBody = false;
  bool ended = false;
  bool haveSeed = false;
  bool haveScene = false;
  std::uint64_t lastFrame = 0;
  // Tells a length given by a 'd' line from the default that a new RecordedFrame carries. It can
  // be shorter than the frame list.
  std::vector<bool> lengthGiven;
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > 1 << 20) return fail("line too long");
    // Accepts files whose line ends were turned into CR LF; otherwise the first-line comparison
    // would fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != kMagic) return fail("not a snackfall recording (the first line should be '" + std::string(kMagic) + "')");
      continue;
    }
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    if (ended) return fail("text after the 'end' line");
    const std::string_view kind = w[0];
    if (!inBody) {
      std::string text;
      // Word counts are part of each test, so a known kind with too many or too few words falls
      // through to the malformed-line error.
      if (kind == "begin" && w.size() == 1) {
        if (!haveSeed || !haveScene) return fail("'begin' before the 'seed' and 'scene' lines");
        inBody = true;
      } else if (kind == "seed" && w.size() == 2) {
        if (!ParseU64(w[1], out.start.seed)) return fail("'seed' needs a whole number, not '" + std::string(w[1]) + "'");
        haveSeed = true;
      } else if ((kind == "build" || kind == "mode" || kind == "scene" || kind == "settings" || kind == "games-service") &&
                 w.size() == 2) {
        if (!Decode(w[1], text)) return fail("a broken %-escape in '" + std::string(w[1]) + "'");
        if (kind == "build") out.start.build = text;
        else if (kind == "mode") out.start.mode = text;
        else if (kind == "scene") out.start.scene = text, haveScene = true;
        else if (kind == "settings") out.start.settingsJson = text;
        else out.start.gamesServiceFile = text;
      } else if (kind == "autopilot" && (w.size() == 2 || (w.size() == 3 && w[1] != "none"))) {
        // A style after "none" never gets here, because the branch condition already refused it.
        if (w[1] != "none" && w[1] != "plays" && w[1] != "quits")
          return fail("'autopilot' is none, plays or quits, not '" + std::string(w[1]) + "'");
        out.start.autopilot = std::string(w[1]);
        if (w.size() == 3 && !Decode(w[2], out.start.autopilotStyle))
          return fail("a broken %-escape in '" + std::string(w[2]) + "'");
      } else if (kind == "store" && w.size() == 3) {
        int value = 0;
        if (!Decode(w[1], text)) return fail("a broken %-escape in the key '" + std::string(w[1]) + "'");
        if (!ParseInt(w[2], value)) return fail("the store value of '" + text + "' is not a 32-bit whole number: '" + std::string(w[2]) + "'");
        // If a key appears twice, the later line wins.
        out.start.store[text] = value;
      } else {
        return fail("unknown or malformed line '" + line.substr(0, 80) + "' before 'begin'");
      }
      continue;
    }
    // The body: every line names its frame, in order.
    if (w.size() < 2) return fail("'" + std::string(kind) + "' needs a frame number");
    std::uint64_t frame = 0;
    // Frames count from 1. Only 'end' may carry 0, for a run in which no frame was played.
    if (!ParseU64(w[1], frame) || frame > kMaxFrames || (kind != "end" && frame == 0))
      return fail("bad frame number '" + std::string(w[1]) + "'");
    // Equal numbers are fine, as a frame's events, length and hash share one. Gaps are fine too
    // and become frames with default contents.
    if (frame < lastFrame) return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    lastFrame = frame;
    if (kind == "end") {
      StateHash hash;
      if (!ParseHash(w, 2, hash)) return fail("'end' needs the frame count and " + std::to_string(StateHash::kParts + 1) + " hex hashes");
      // The list is as long as the highest frame named so far, so a smaller count contradicts the
      // body. A larger one adds frames without input: 8 named and 'end 10' gives two more.
      if (frame < out.frames.size()) return fail("'end' says " + std::to_string(frame) + " frames but frame " + std::to_string(out.frames.size()) + " is recorded");
      out.frames.resize(frame);
      out.finalHash = hash;
      ended = true;
      continue;
    }
    // Grow before taking the reference below, since a resize may move the frames.
    if (out.frames.size() < frame) out.frames.resize(frame);
    RecordedFrame& f = out.frames[frame - 1];
    if (kind == "d" && w.size() == 3) {
      std::uint64_t bits = 0;
      if (!ParseU64(w[2], bits, 16) || bits > 0xffffffffu) return fail("bad frame length '" + std::string(w[2]) + "'");
      const auto bits32 = static_cast<std::uint32_t>(bits);
      float seconds = 0.0f;
      std::memcpy(&seconds, &bits32, sizeof seconds);
      // The finite test is needed besides the range, because both comparisons are false for a NaN.
      if (!std::isfinite(seconds) || seconds < 0.0f || seconds > 1.0f)
        return fail("a frame length of " + std::to_string(seconds) + " s is out of range");
      f.seconds = seconds;
      if (lengthGiven.size() < frame) lengthGiven.resize(frame);
      lengthGiven[frame - 1] = true;
    } else if (kind == "e" && w.size() == 3) {
      std::string bytes;
      // The bytes are copied straight into the union, so their number must equal this build's
      // SDL_Event size.
      if (!FromHexBytes(w[2], bytes) || bytes.size() != sizeof(SDL_Event))
        return fail("an event is " + std::to_string(sizeof(SDL_Event) * 2) + " hex digits");
      SDL_Event event;
      std::memcpy(&event, bytes.data(), sizeof event);
      if (!Replayable(event)) return fail("an event of a kind that is never recorded (" + std::to_string(event.type) + ")");
      // File order is kept, and it is the order in which the events were handed to the game.
      f.events.push_back(event);
    } else if (kind == "s" && w.size() == 3) {
      if (!Decode(w[2], f.sceneJump)) return fail("a broken %-escape in the scene '" + std::string(w[2]) + "'");
    } else if (kind == "r" && w.size() == 2) {
      f.restart = true;
    } else if (kind == "h") {
      StateHash hash;
      if (!ParseHash(w, 2, hash)) return fail("'h' needs a frame and " + std::to_string(StateHash::kParts + 1) + " hex hashes");
      f.hash = hash;
    } else {
      return fail("unknown or malformed line '" + line.substr(0, 80) + "'");
    }
  }
  if (number == 0) {
    error = path + ": empty file, not a recording";
    return false;
  }
  if (!ended) {
    error = path + ":" + std::to_string(number) + ": ends before its 'end' line (the run did not finish writing it)";
    return false;
  }
  // Frame lengths carry on from the frame before until a 'd' line changes them.
  float seconds = 1.0f / 60.0f;
  // With 'd' lines for frames 1 and 4 of 5, frames 2 and 3 take the length of frame 1, and frame 5
  // that of frame 4.
  for (std::size_t i = 0; i < out.frames.size(); ++i) {
    if (i < lengthGiven.size() && lengthGiven[i]) seconds = out.frames[i].seconds;
    out.frames[i].seconds = seconds;
  }
  return true;
}

// ---- Playing ------------------------------------------------------------------------

int PlayRecording(Engine& engine, const Recording& recording, std::uint64_t hashEvery, std::ostream& out) {
  // Holds the first divergence only. Play goes on to the end, but later mismatches are not
  // printed.
  std::optional<std::uint64_t> divergedAt;
  std::uint64_t frame = 0;
  for (const RecordedFrame& f : recording.frames) {
    ++frame;
    // Restart, scene jump, input, then the frame: RunDriven applies them in this same order, and
    // the two must stay in step or replays will part from their runs.
    if (f.restart) {
      std::string error;
      if (!engine.Restart(Engine::Ending::Orderly, error)) {
        out << "replay: the game could not start again at frame " << frame << ": " << error << "\n";
        return 1;
      }
    }
    if (!f.sceneJump.empty()) engine.GetWorld().LoadSceneNow(f.sceneJump);
    for (const SDL_Event& event : f.events) ApplyPlayerEvent(engine.GetWorld(), event);
    engine.GetWorld().Frame(f.seconds);
    // Hashing is skipped when there is nothing to compare or print. Testing `hashEvery` first
    // keeps a 0 away from the remainder; with 100, frames 100, 200 and so on are printed.
    if (!f.hash && !(hashEvery && frame % hashEvery == 0)) continue;
    const StateHash hash = HashState(engine.GetWorld());
    if (f.hash && !divergedAt && !(hash == *f.hash)) {
      divergedAt = frame;
      out << "replay: diverges at frame " << frame << " in " << hash.Differences(*f.hash) << " (recorded "
          << Hex(f.hash->total) << ", replayed " << Hex(hash.total) << ")\n";
    }
    if (hashEvery && frame % hashEvery == 0) out << "frame " << frame << " hash " << Hex(hash.total) << "\n";
  }
  const StateHash end = HashState(engine.GetWorld());
  out << "replay: " << frame << " frames ended in scene '" << engine.GetWorld().ActiveSceneName() << "'; final hash "
      << Hex(end.total) << "\n";
  // Compared only when no frame has diverged already, so one run never counts two divergences.
  if (!divergedAt && recording.finalHash && !(end == *recording.finalHash)) {
    divergedAt = frame;
    out << "replay: diverges at the end (frame " << frame << ") in " << end.Differences(*recording.finalHash) << "\n";
  }
  // A different build is only mentioned; it does not change the result.
  if (!recording.start.build.empty() && recording.start.build != SNACKFALL_VERSION)
    out << "replay: recorded by build " << recording.start.build << ", played by " << SNACKFALL_VERSION << "\n";
  out << "replay: " << (divergedAt ? "1 divergence" : "0 divergences") << "\n";
  return divergedAt ? 1 : 0;
}

long long RunDriven(Engine& engine, long long frames, Monkey* monkey, Recorder* recorder) {
  long long done = 0;
  std::vector<SDL_Event> events;
  std::string jump;
  while (frames < 0 || done < frames) {
    // A quit raised in a frame is noticed on the next pass. If that frame was the last one
    // allowed, the loop ends first and no restart follows.
    if (engine.GetWorld().QuitRequested()) {
      if (!monkey) break;
      // The player starts the game again.
      if (recorder) recorder->Restart();
      std::string error;
      if (!engine.Restart(Engine::Ending::Orderly, error)) {
        log::Error("monkey: the game could not start again: " + error);
        break;
      }
    }
    // Fetched again on each pass, after any restart, so nothing relies on the same world object
    // surviving one.
    EngineWorld& world = engine.GetWorld();
    if (monkey) {
      // Both buffers are reused, so they are emptied to keep the last frame's input and jump from
      // being applied again.
      events.clear();
      jump.clear();
      monkey->Act(world, events, jump);
      if (!jump.empty()) {
        if (recorder) recorder->SceneJump(jump);
        // The jump comes before the events, so this frame's input reaches the new scene.
        world.LoadSceneNow(jump);
      }
      for (const SDL_Event& event : events) {
        if (recorder) recorder->Event(event);
        ApplyPlayerEvent(world, event);
      }
    }
    // Engine::Frame takes no length, so the one recorded here has to be the step it makes; a
    // replay passes it to the world's Frame explicitly.
    if (recorder) recorder->BeforeFrame(kFrameSeconds);
    engine.Frame();
    ++done;
    if (recorder) recorder->AfterFrame(engine.GetWorld());
    if (monkey) monkey->Watch(engine.GetWorld());
  }
  return done;
}

}  // namespace sf::app

namespace sf::app {

int RunHeadlessDriven(Engine& engine, const Options& options, Recorder* recorder, std::ostream& out) {
  const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
  // Rounds to the nearest frame, so a quotient of 119.9999 gives 120 and not 119. Zero or negative
  // seconds mean no limit.
  const long long limit = seconds > 0.0 ? std::llround(seconds / kFrameSeconds) : -1;
  std::unique_ptr<Monkey> monkey;
  // Without a seed option the monkey takes the generator's current seed.
  if (options.monkey) monkey = std::make_unique<Monkey>(options.seed.value_or(random::CurrentSeed()));
  const long long frames = RunDriven(engine, limit, monkey.get(), recorder);
  // The hash, the scene name, the monkey's report and the recorder's last line all need the world,
  // so they come before Shutdown.
  const StateHash hash = HashState(engine.GetWorld());
  const std::string scene = engine.GetWorld().ActiveSceneName();
  bool clean = true;
  if (monkey) clean = monkey->Report(engine.GetWorld(), out);
  bool recorded = true;
  if (recorder) recorded = recorder->Finish(engine.GetWorld());
  // Destroyed here and not at the end of the scope, so that its destructor runs before the engine
  // shuts down.
  monkey.reset();
  const bool saved = engine.Shutdown();
  out << "snackfall: headless run of " << frames << " frames (" << static_cast<double>(frames) * kFrameSeconds
      << " s) ended in scene '" << scene << "'; state hash " << Hex(hash.total)
      << (saved ? "" : "; the progress could not be saved") << "\n";
  if (recorder) {
    if (recorded) out << "snackfall: recorded to " << recorder->Path() << "\n";
    else out << "snackfall: the recording " << recorder->Path() << " could not be written whole\n";
  }
  return saved && clean && recorded ? 0 : 1;
}

RecordingStart CaptureStart(Engine& engine, const Options& options, const std::string& dataDir) {
  RecordingStart start;
  start.build = SNACKFALL_VERSION;
  // Window mode wins: the monkey option shows in this word only for a run without a window.
  start.mode = options.mode == Mode::Window ? "window" : options.monkey ? "monkey" : "headless";
  start.seed = random::CurrentSeed();
  // With no scene asked for, the first one is written by name, so a replay does not depend on
  // which scene comes first later.
  start.scene = options.scene.empty() ? engine.GetWorld().Scenes().First() : options.scene;
  // Headless and window runs of the autopilot both end with the level.
  start.autopilot = options.autopilot ? "quits" : "none";
  if (options.autopilot) start.autopilotStyle = options.autopilotStyle;
  start.settingsJson = settings::ToJson(settings::Get().Get());
  for (const auto& [key, value] : engine.Store().All()) start.store[key] = value;
  const std::filesystem::path games = std::filesystem::path(dataDir) / "games-service.json";
  std::error_code ec;
  // On an error file_size returns the largest value, which fails the comparison, so a file whose
  // size cannot be read counts as absent.
  if (std::filesystem::is_regular_file(games, ec) && std::filesystem::file_size(games, ec) < (1u << 20)) {
    std::ifstream in(games, std::ios::binary);
    start.gamesServiceFile = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return start;
}

bool WriteStartFiles(const RecordingStart& start, const std::string& dataDir, std::string& error) {
  // A recording without this file writes nothing and leaves the directory as it is.
  if (!start.gamesServiceFile) return true;
  const std::filesystem::path games = std::filesystem::path(dataDir) / "games-service.json";
  std::ofstream out(games, std::ios::binary | std::ios::trunc);
  out << *start.gamesServiceFile;
  if (!out) {
    error = "cannot write " + games.string();
    return false;
  }
  return true;
}

bool ApplyStartSettings(const RecordingStart& start, settings::Store& store, std::string& error) {
  if (start.settingsJson.empty()) return true;
  // Starts from the defaults and not from the store's present values, so local settings do not
  // leak into the replay.
  settings::Settings values = settings::Settings::Defaults();
  std::vector<std::string> warnings;
  if (!settings::FromJson(start.settingsJson, values, error, warnings)) {
    error = "the recording's settings: " + error;
    return false;
  }
  // Bindings no window run would start with (they are refused in a settings file).
  if (const std::string problem = input::BindingsProblem(values); !problem.empty()) {
    error = "the recording's settings: " + problem;
    return false;
  }
  // Reached only after both checks, so a refused recording leaves the store unchanged.
  store.Set(values);
  return true;
}

// Sets the recorded keys and leaves others alone, so the engine's store must start out empty to
// match the recorded run.
void LoadStore(const RecordingStart& start, Engine& engine) {
  for (const auto& [key, value] : start.store) engine.Store().SetInt(key, value);
}

}  // namespace sf::app

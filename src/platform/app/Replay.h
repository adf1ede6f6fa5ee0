#pragma once

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/StateHash.h"
#include "platform/settings/SettingsStore.h"

namespace sf {
class World;
class EngineWorld;
}

namespace sf::app {

class Engine;
class Monkey;
struct Options;

/// How a recorded run began: all a replay needs to start the same game.
struct RecordingStart {
  std::string build;               ///< The version that recorded (a replay in another build may drift).
  std::string mode;                ///< "window", "headless" or "monkey".
  std::uint64_t seed = 0;          ///< The random generator's seed.
  std::string scene;               ///< The first scene.
  /// The autopilot: "none", "plays" (it goes on after its level) or "quits" (the run ends with the level).
  std::string autopilot = "none";
  std::string autopilotStyle;      ///< How the autopilot played ("" = its default way).
  std::string settingsJson;        ///< The run's settings (volumes, fullscreen, bindings).
  std::map<std::string, int> store;  ///< The progress store as the run found it.
  std::optional<std::string> gamesServiceFile;  ///< The games service's file as the run found it.
};

/// One frame's worth of what happened to a recorded run.
struct RecordedFrame {
  float seconds = 1.0f / 60.0f;
  bool restart = false;            ///< An orderly restart before the frame (the game had quit).
  std::string sceneJump;           ///< A scene loaded before the frame ("" none).
  std::vector<SDL_Event> events;   ///< The player's input, handed in before the frame.
  std::optional<StateHash> hash;   ///< The state after the frame, as the run had it.
};

/// A whole recording, as read back.
struct Recording {
  RecordingStart start;
  std::vector<RecordedFrame> frames;
  std::optional<StateHash> finalHash;
};

/// Reads a recording. False with `error` as "FILE:LINE: what is wrong" (or "FILE: ..."
/// when the file cannot be read at all or ends early).
bool ReadRecording(const std::string& path, Recording& out, std::string& error);

/// Writes a run as it goes: the start, then each frame's input and the hash after it.
/// Lines are text; every frame's hash is kept so that a replay finds the very frame
/// where it parts from the run.
class Recorder {
 public:
  /// False with `error` when the file cannot be written.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return file_.is_open(); }
  void Begin(const RecordingStart& start);
  /// Before the next frame: an input event, a scene jump, an orderly restart.
  void Event(const SDL_Event& event);
  void SceneJump(const std::string& scene);
  void Restart();
  /// Around each frame.
  void BeforeFrame(float seconds);
  void AfterFrame(const World& world);
  /// The last line, with the state after the last frame; false when the file could not be written whole.
  bool Finish(const World& world);
  std::uint64_t Frames() const { return frames_; }
  const std::string& Path() const { return path_; }

 private:
  std::ofstream file_;
  std::string path_;
  std::uint64_t frames_ = 0;
  std::vector<std::string> coming_;
  std::optional<StateHash> last_;
  float lastSeconds_ = 1.0f / 60.0f;
};

/// The recorder of this run, if it records (the window runner asks for it).
Recorder* ActiveRecorder();
void SetActiveRecorder(Recorder* recorder);

/// Hands one player event to the world as the window does: focus changes to the world,
/// then everything to its input system.
void ApplyPlayerEvent(EngineWorld& world, const SDL_Event& event);

/// Whether an event can be recorded and played back (no pointers inside, the input
/// system or the world reads it).
bool Replayable(const SDL_Event& event);

/// Plays `recording` on `engine` (started, first scene loaded, autopilot attached),
/// printing the hash every `hashEvery` frames (0: only at the end) and the first frame
/// where the state parts from the recorded hashes, with the parts that differ. Returns
/// 0 when every kept hash matched, 1 at a divergence.
int PlayRecording(Engine& engine, const Recording& recording, std::uint64_t hashEvery, std::ostream& out);

/// A headless run of `frames` frames (negative: until the game quits) with the monkey
/// (may be null) pressing and pushing, and the recorder (may be null) keeping it all.
/// With a monkey a game that quits is restarted, as a player starts it again.
/// Returns the frames run.
long long RunDriven(Engine& engine, long long frames, Monkey* monkey, Recorder* recorder);

}  // namespace sf::app

namespace sf::app {

/// A headless run with a recorder or the monkey (or both): runs, reports (the monkey's
/// findings, the state hash at the end) and saves as a plain headless run does.
/// 0 when clean, 1 when the monkey found a fault or the progress could not be saved.
int RunHeadlessDriven(Engine& engine, const Options& options, Recorder* recorder, std::ostream& out);

/// What a recording keeps of how the run began, read from the running engine (started,
/// no scene loaded yet): the seed, the build, the settings, the store, the games
/// service's file in `dataDir`.
RecordingStart CaptureStart(Engine& engine, const Options& options, const std::string& dataDir);

/// Puts a recording's start into a fresh headless run: the settings (before the engine
/// starts) into `settings`, the store (after it starts) with LoadStore. The games
/// service's file is written into `dataDir` by WriteStartFiles before anything reads it.
bool WriteStartFiles(const RecordingStart& start, const std::string& dataDir, std::string& error);
bool ApplyStartSettings(const RecordingStart& start, settings::Store& settings, std::string& error);
void LoadStore(const RecordingStart& start, Engine& engine);

}  // namespace sf::app

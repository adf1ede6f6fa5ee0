#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/World.h"

namespace sf::audio {

/// A synthesised clip known to the AudioSystem.
struct Clip {
  ClipHandle handle = 0;
  double seconds = 0.0;  ///< Length of one play.
};

/// The world's sound: owns the backend and the clip cache, applies the music and
/// effects volumes, and keeps the log of started clips that scenarios check.
/// Add one per World (Install); AudioSource components find it with GetSystem.
class AudioSystem : public System {
 public:
  /// `soundsDir` holds the recipes, <clip name>.json.
  AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDir);
  ~AudioSystem() override;

  /// Reads every recipe in the sounds folder; a broken one is logged with its file and
  /// problem and skipped. A backend that plays samples gets each clip at its first use,
  /// synthesised once per process (SynthCache); meanwhile a background thread works
  /// through the others, so that a start waits for none of them. The null backend is
  /// told the clips' lengths and nothing is synthesised. Returns the clips known.
  int LoadAll();
  /// Makes a clip from a recipe given in code (replacing one of the same name).
  bool AddClip(const std::string& name, const Recipe& recipe);
  /// The clip of that name, loaded into the backend on first use from
  /// <soundsDir>/<name>.json; null when there is no such recipe or it is broken
  /// (logged once per name).
  const Clip* FindClip(std::string_view name);

  /// Starts a clip; `volume` is the source's own (0..1), the music or effects volume
  /// is applied on top. The start is logged as heard even when the device is silent
  /// or the sound was dropped. Returns 0 when nothing sounds.
  VoiceId Play(std::string_view clip, float volume, bool loop, bool music);
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  /// Changes a voice's own volume (the group volume stays applied).
  void SetVoiceVolume(VoiceId voice, float volume);

  /// Global volumes, 0..1 (clamped), applied at once to every sounding voice.
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  float MusicVolume() const { return musicVolume_; }
  float EffectsVolume() const { return effectsVolume_; }

  /// Clip names started, oldest first (at most the last 256).
  const std::vector<std::string>& Heard() const { return heard_; }
  /// True when `clip` was started since the last call for that clip; forgets it then.
  bool ConsumeHeard(std::string_view clip);

  AudioBackend& Backend() { return *backend_; }

  /// Moves the null backend's clock by the frame's unscaled time.
  void OnInput(World& world) override;

 private:
  struct LiveVoice {
    float volume = 1.0f;
    bool music = false;
  };
  float Effective(const LiveVoice& v) const { return v.volume * (v.music ? musicVolume_ : effectsVolume_); }
  void Prune();
  /// A recipe read from the sounds folder, kept with its text (the cache's key).
  struct Read {
    std::string text;
    Recipe recipe;
  };
  /// Reads and parses <soundsDir>/<name>.json, logging what is wrong.
  std::optional<Read> ReadRecipe(const std::string& name) const;
  const Clip* Load(const std::string& name, const Read& read);
  void SynthesiseInBackground(std::vector<Read> recipes);

  std::unique_ptr<AudioBackend> backend_;
  std::filesystem::path soundsDir_;
  std::unordered_map<std::string, Clip> clips_;
  std::unordered_map<std::string, Read> unloaded_;  ///< Read by LoadAll, not yet asked for.
  std::thread synthesiser_;
  std::atomic<bool> stopSynthesiser_{false};
  std::unordered_set<std::string> failed_;
  std::unordered_map<VoiceId, LiveVoice> voices_;
  std::vector<std::string> heard_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

/// Adds an AudioSystem to the world with the backend for `choice` and the recipes of
/// <assetsDir>/sounds, and reads them all (LoadAll); the one way to install it. A world
/// that has one already keeps it (and it is returned).
AudioSystem& Install(World& world, BackendChoice choice, const std::filesystem::path& assetsDir);

/// Registers the audio components (AudioSource) with the component registry.
void RegisterComponents();

}  // namespace sf::audio

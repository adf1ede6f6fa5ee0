#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/Synth.h"

namespace sf::audio {

/// A loaded clip inside a backend; 0 is none.
using ClipHandle = std::uint32_t;
/// One started playback of a clip; 0 is none (the sound was dropped). Never reused.
using VoiceId = std::uint64_t;

/// The device side of sound: what the AudioSystem asks of SDL_mixer or of its null
/// twin. Owned by the AudioSystem; called from the main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// "sdl" or "null", for logs.
  virtual std::string_view Name() const = 0;
  /// Takes a copy of the samples; returns 0 when the clip cannot be loaded (logged).
  virtual ClipHandle LoadClip(const Pcm& pcm) = 0;
  /// Whether this backend plays samples. One that does not (the null backend) keeps
  /// time by clip lengths only, and is given clips by LoadLength: nothing is synthesised.
  virtual bool PlaysSamples() const { return true; }
  /// A clip known by its length in seconds only; 0 from a backend that plays samples.
  virtual ClipHandle LoadLength(double seconds) {
    (void)seconds;
    return 0;
  }
  /// Starts a clip at `volume` (0..1, already multiplied by the group volume), looping
  /// until stopped when `loop` is set. Returns 0 when it could not be started.
  virtual VoiceId Play(ClipHandle clip, float volume, bool loop) = 0;
  /// Stops a voice; unknown or finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  /// Whether the voice is still sounding.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Changes the volume (0..1) of a sounding voice.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// Once a frame, with the frame's unscaled seconds: the null backend keeps its clock
  /// here; a device backend plays on its own clock and ignores it.
  virtual void Advance(double seconds) { (void)seconds; }
};

/// How the AudioSystem picks its backend.
enum class BackendChoice {
  Auto,  ///< SDL_mixer when a sound device opens, else the null backend (logged once).
  Null,  ///< Always silent (tests, headless runs).
  /// As Auto, with the device opened after the first frame (DeferredAudioBackend), so
  /// that a window's first frame does not wait for it.
  Deferred,
};

/// Makes the backend for `choice`; never fails (falls back to the null backend).
std::unique_ptr<AudioBackend> CreateBackend(BackendChoice choice);

}  // namespace sf::audio

#pragma once

#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sf::audio {

/// Silent backend that keeps time by clip lengths: a voice sounds from Play until
/// Advance has moved its clock past the clip's length (never, for a looping voice).
/// Its clock is the world's unscaled frame time, like a real device, which goes on
/// playing through a pause.
class NullAudioBackend : public AudioBackend {
 public:
  std::string_view Name() const override { return "null"; }
  ClipHandle LoadClip(const Pcm& pcm) override { return LoadLength(pcm.Seconds()); }
  bool PlaysSamples() const override { return false; }
  ClipHandle LoadLength(double seconds) override;
  VoiceId Play(ClipHandle clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void StopAll() override { voices_.clear(); }
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void Advance(double seconds) override;

  /// Seconds since the backend was made (advanced by Advance).
  double Clock() const { return clock_; }
  /// The volume a voice was last given, or -1 when it is not sounding (tests).
  float VolumeOf(VoiceId voice) const;

 private:
  struct Voice {
    double endsAt = 0.0;  ///< Clock value at which it stops; infinite when looping.
    float volume = 1.0f;
  };
  std::vector<double> clipSeconds_;  ///< By handle - 1.
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  double clock_ = 0.0;
};

}  // namespace sf::audio

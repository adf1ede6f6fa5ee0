#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sf::audio {

/// A sound device opened late: opening one (probing the sound servers and cards) takes
/// a good tenth of a second, more with no device at all, and the window's first frame
/// should not wait for it. Until the device is open this backend keeps the clips and
/// the voices started, keeping time by clip lengths; at its `openAtAdvance`-th Advance
/// (one a frame, the first before the first frame is shown) it opens the device, hands
/// it the clips and starts the voices still sounding (music goes on from its start).
/// When no device opens, the null backend takes over and the game runs silent.
class DeferredAudioBackend : public AudioBackend {
 public:
  using Opener = std::function<std::unique_ptr<AudioBackend>()>;
  DeferredAudioBackend(Opener open, int openAtAdvance = 2);

  std::string_view Name() const override;
  ClipHandle LoadClip(const Pcm& pcm) override;
  bool PlaysSamples() const override { return !device_ || device_->PlaysSamples(); }
  ClipHandle LoadLength(double seconds) override;
  VoiceId Play(ClipHandle clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void Advance(double seconds) override;

  /// Opens the device now (if not yet open).
  void OpenNow();
  /// The device once open, else null (tests).
  AudioBackend* Device() const { return device_.get(); }

 private:
  struct ClipEntry {
    Pcm pcm;               ///< Kept until the device has it.
    double seconds = 0.0;
    bool lengthOnly = false;
    ClipHandle device = 0;
  };
  struct VoiceEntry {
    ClipHandle clip = 0;   ///< Ours.
    float volume = 1.0f;
    bool loop = false;
    double endsAt = 0.0;   ///< On the clock before the device opens.
    VoiceId device = 0;
  };
  ClipHandle HandOver(ClipEntry& clip);

  Opener open_;
  int openAtAdvance_;
  int advances_ = 0;
  double clock_ = 0.0;
  std::unique_ptr<AudioBackend> device_;
  std::vector<ClipEntry> clips_;  ///< By handle - 1.
  std::unordered_map<VoiceId, VoiceEntry> voices_;
  VoiceId nextVoice_ = 1;
};

}  // namespace sf::audio

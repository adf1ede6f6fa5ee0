#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace sf::audio {

/// SDL_mixer on the default sound device. Every clip is a Mix_Chunk loaded from an
/// in-memory WAV; every voice is one mixer channel. When every channel is busy, a new
/// sound takes the channel of the oldest non-looping voice; when all of them loop
/// (music), the new sound is dropped quietly.
class SdlAudioBackend : public AudioBackend {
 public:
  /// Mixer channels: enough for the busiest scene with room to spare.
  static constexpr int kChannels = 32;

  /// Opens the device; null (with `error` set) when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string_view Name() const override { return "sdl"; }
  ClipHandle LoadClip(const Pcm& pcm) override;
  VoiceId Play(ClipHandle clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

 private:
  SdlAudioBackend() = default;
  struct Channel {
    VoiceId voice = 0;
    std::uint64_t startedAt = 0;  ///< Order of starts, for stealing the oldest.
    bool loop = false;
  };
  int ChannelOf(VoiceId voice) const;
  int OldestOneShot() const;

  std::vector<Mix_Chunk*> chunks_;  ///< Owned; by handle - 1.
  std::vector<Channel> channels_;
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId nextVoice_ = 1;
  std::uint64_t starts_ = 0;
};

}  // namespace sf::audio

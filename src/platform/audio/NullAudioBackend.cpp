#include "platform/audio/NullAudioBackend.h"

#include <limits>

namespace sf::audio {
namespace {
// Frame times are floats summed into a double: without a little slack a clip exactly
// six frames long could be heard for a seventh.
constexpr double kSlack = 1e-6;
}  // namespace

ClipHandle NullAudioBackend::LoadLength(double seconds) {
  clipSeconds_.push_back(seconds);
  return static_cast<ClipHandle>(clipSeconds_.size());
}

VoiceId NullAudioBackend::Play(ClipHandle clip, float volume, bool loop) {
  if (clip == 0 || clip > clipSeconds_.size()) return 0;
  const double length = clipSeconds_[clip - 1];
  // An empty clip ends at once even when looping; a loop of nothing is silence.
  if (length <= 0.0) return 0;
  const VoiceId id = nextVoice_++;
  voices_[id] = Voice{loop ? std::numeric_limits<double>::infinity() : clock_ + length, volume};
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && clock_ + kSlack < it->second.endsAt;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::Advance(double seconds) {
  clock_ += seconds;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (clock_ + kSlack >= it->second.endsAt) it = voices_.erase(it);
    else ++it;
  }
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return IsPlaying(voice) ? it->second.volume : -1.0f;
}

}  // namespace sf::audio

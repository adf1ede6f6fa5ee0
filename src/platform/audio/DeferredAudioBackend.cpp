/*
 * Stands in for a sound device until it is opened, then forwards to it. Before that, clips and
 * voices are only recorded and a clock summed from Advance decides which voices still sound.
 * Opening transfers the clips first, then starts the surviving voices. Callers keep the same
 * handles and ids throughout, as both are numbered here and mapped to the device's own.
 */
#include "platform/audio/DeferredAudioBackend.h"

#include <limits>

#include "platform/audio/NullAudioBackend.h"

namespace sf::audio {

DeferredAudioBackend::DeferredAudioBackend(Opener open, int openAtAdvance)
    : open_(std::move(open)), openAtAdvance_(openAtAdvance) {}

// Before opening this is only the expected name; it changes if the null backend takes over.
std::string_view DeferredAudioBackend::Name() const { return device_ ? device_->Name() : "sdl"; }

ClipHandle DeferredAudioBackend::HandOver(ClipEntry& clip) {
  if (clip.lengthOnly || !device_->PlaysSamples()) clip.device = device_->LoadLength(clip.seconds);
  // Reached with no handle when the device plays samples or gave none for the length. A clip that
  // fails here too keeps its entry with 0, so the positions behind other handles do not shift.
  if (!clip.device) clip.device = device_->LoadClip(clip.pcm);
  clip.pcm = Pcm{};
  return clip.device;
}

ClipHandle DeferredAudioBackend::LoadClip(const Pcm& pcm) {
  ClipEntry entry;
  entry.seconds = pcm.Seconds();
  if (device_) {
    entry.device = device_->PlaysSamples() ? device_->LoadClip(pcm) : device_->LoadLength(entry.seconds);
    if (!entry.device) return 0;
  } else {
    entry.pcm = pcm;
  }
  clips_.push_back(std::move(entry));
  // The handle is the index plus one: the first clip gets 1, leaving 0 for none.
  return static_cast<ClipHandle>(clips_.size());
}

ClipHandle DeferredAudioBackend::LoadLength(double seconds) {
  ClipEntry entry;
  entry.seconds = seconds;
  entry.lengthOnly = true;
  if (device_) {
    entry.device = device_->LoadLength(seconds);
    if (!entry.device) return 0;
  }
  clips_.push_back(std::move(entry));
  return static_cast<ClipHandle>(clips_.size());
}

VoiceId DeferredAudioBackend::Play(ClipHandle clip, float volume, bool loop) {
  if (clip == 0 || clip > clips_.size()) return 0;
  // At clock 0.2 a clip of 1.5 seconds ends at 1.7; a looping one gets infinity and so does not
  // run out.
  VoiceEntry voice{clip, volume, loop, loop ? std::numeric_limits<double>::infinity() : clock_ + clips_[clip - 1].seconds, 0};
  if (device_) {
    voice.device = device_->Play(clips_[clip - 1].device, volume, loop);
    if (!voice.device) return 0;
  }
  const VoiceId id = nextVoice_++;
  voices_[id] = voice;
  return id;
}

void DeferredAudioBackend::Stop(VoiceId voice) {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (device_ && it->second.device) device_->Stop(it->second.device);
  voices_.erase(it);
}

void DeferredAudioBackend::StopAll() {
  if (device_) device_->StopAll();
  voices_.clear();
}

bool DeferredAudioBackend::IsPlaying(VoiceId voice) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // Once open, the device alone decides, since clock_ no longer moves.
  if (device_) return it->second.device && device_->IsPlaying(it->second.device);
  return clock_ < it->second.endsAt;
}

void DeferredAudioBackend::SetVolume(VoiceId voice, float volume) {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Recorded even without a device, so that OpenNow starts the voice at its latest volume.
  it->second.volume = volume;
  if (device_ && it->second.device) device_->SetVolume(it->second.device, volume);
}

void DeferredAudioBackend::OpenNow() {
  if (device_) return;
  device_ = open_ ? open_() : nullptr;
  if (!device_) device_ = std::make_unique<NullAudioBackend>();
  for (ClipEntry& clip : clips_) HandOver(clip);
  // Two frames of 0.016 put the clock at 0.032: a 0.02 second clip started at 0 is dropped, while
  // a 1 second clip starts from its beginning.
  for (auto it = voices_.begin(); it != voices_.end();) {
    VoiceEntry& v = it->second;
    const ClipHandle clip = clips_[v.clip - 1].device;
    // What has finished by now is not heard late; what still sounds starts on the device.
    if (clock_ >= v.endsAt || !clip || !(v.device = device_->Play(clip, v.volume, v.loop))) {
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
}

void DeferredAudioBackend::Advance(double seconds) {
  if (!device_) {
    clock_ += seconds;
    // With openAtAdvance_ at 2, the second call opens the device, and the block below then runs in
    // that same call.
    if (++advances_ >= openAtAdvance_) OpenNow();
  }
  if (device_) {
    device_->Advance(seconds);
    // A device's voices end on their own: forget ours when theirs have.
    for (auto it = voices_.begin(); it != voices_.end();)
      it = device_->IsPlaying(it->second.device) ? std::next(it) : voices_.erase(it);
  }
}

}  // namespace sf::audio

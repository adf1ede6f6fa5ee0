/*
 * Lets a component start, adjust and stop sounds through the world's AudioSystem. It holds only
 * voice ids: one for the main clip and a list for overlapping one-shots. The system is looked up
 * on each call, so nothing here depends on when it was added. Enabling may start the clip, Update
 * forwards volume edits, and disabling stops and forgets the voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace sf::audio {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("music", &AudioSource::music);
  // PlayOneShot is overloaded, so the cast is needed to pick the string form for registration.
  t.Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("PlayOneShot", static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));
}

AudioSystem* AudioSource::Audio() const { return GetWorld().GetSystem<AudioSystem>(); }

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.name.empty()) Play();
}

void AudioSource::Update() {
  if (volume == appliedVolume_) return;
  appliedVolume_ = volume;
  AudioSystem* audio = Audio();
  if (!audio) return;
  if (main_) audio->SetVoiceVolume(main_, volume);
  for (VoiceId shot : shots_) audio->SetVoiceVolume(shot, volume);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  AudioSystem* audio = Audio();
  if (!audio) return;
  // Ends the previous main voice before its id is overwritten; otherwise a looping one could no
  // longer be stopped from here. One-shots sound on.
  audio->Stop(main_);
  appliedVolume_ = volume;
  main_ = audio->Play(clip.name, volume, loop, music);
}

void AudioSource::PlayOneShot(const SoundRef& shot) {
  AudioSystem* audio = Audio();
  if (!audio) return;
  // Finished one-shots are dropped here so that a source firing all game long keeps a
  // short list.
  std::erase_if(shots_, [audio](VoiceId v) { return !audio->IsPlaying(v); });
  appliedVolume_ = volume;
  // With both names empty the system returns 0 and no voice is recorded.
  const std::string& name = shot.name.empty() ? clip.name : shot.name;
  if (VoiceId v = audio->Play(name, volume, false, music)) shots_.push_back(v);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = Audio()) {
    audio->Stop(main_);
    for (VoiceId shot : shots_) audio->Stop(shot);
  }
  Forget();
}

void AudioSource::Forget() {
  main_ = 0;
  shots_.clear();
}

bool AudioSource::IsPlaying() const {
  AudioSystem* audio = Audio();
  if (!audio) return false;
  if (audio->IsPlaying(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [audio](VoiceId v) { return audio->IsPlaying(v); });
}

}  // namespace sf::audio

#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace sf::audio {

class AudioSystem;

/// Plays clips for its object through the world's AudioSystem. Without an AudioSystem
/// in the world every call is a no-op and IsPlaying is false. Its sounds stop when the
/// component is disabled, its object deactivated or destroyed.
class AudioSource : public Component {
  SF_COMPONENT(AudioSource)
  static void Describe(TypeBuilder<AudioSource>& t);

  /// Starts `clip` when enabled, if playOnAwake is set.
  void OnEnable() override;
  /// Passes a changed `volume` on to the sounding voices.
  void Update() override;
  void OnDisable() override;

  /// Starts `clip` (restarting it when it sounds already), looping when `loop` is set.
  void Play();
  /// Starts another clip once, over whatever this source plays; overlapping calls all
  /// sound. An empty clip uses this source's own.
  void PlayOneShot(const SoundRef& shot);
  void PlayOneShot(const std::string& shot) { PlayOneShot(SoundRef{shot}); }
  /// Stops the source's clip and its one-shots.
  void Stop();
  /// True while the clip or one of the one-shots still sounds.
  bool IsPlaying() const;

  SoundRef clip;            ///< Played by Play and on enable.
  bool loop = false;        ///< Play repeats the clip until Stop.
  float volume = 1.0f;      ///< The source's own volume, 0..1.
  bool playOnAwake = true;  ///< Play when the component becomes enabled.
  bool music = false;       ///< Counts against the music volume rather than the effects volume.

 private:
  AudioSystem* Audio() const;
  void Forget();

  VoiceId main_ = 0;
  std::vector<VoiceId> shots_;
  float appliedVolume_ = 1.0f;
};

}  // namespace sf::audio

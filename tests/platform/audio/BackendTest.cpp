/*
 * Checks how a sound backend is chosen and how the SDL mixer shares out its channels. SDL picks
 * its driver from an environment variable, so each test sets that variable through a guard object
 * before it opens a backend. Silent clips of a chosen length then stand for real sounds, and the
 * returned voice numbers show which starts still hold a channel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace sf::audio {
namespace {

Pcm Silence(double seconds) {
  Pcm pcm;
  pcm.samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 0);
  return pcm;
}

// SDL reads SDL_AUDIODRIVER when the audio subsystem starts; each test sets its own
// and puts the old one back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    // The old value is copied into a string, because the pointer from getenv may not survive the
    // setenv below. had_ records whether the variable existed at all, so the destructor can
    // restore it or unset it.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, had_ = true;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (had_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(AudioBackend, NoSoundDeviceFallsBackToSilenceWithOneWarning) {
  AudioDriver driver("no-such-driver");
  log::SetQuiet(true);
  log::ClearHistory();
  auto backend = CreateBackend(BackendChoice::Auto);
  log::SetQuiet(false);
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->Name(), "null");
  ASSERT_EQ(log::History().size(), 1u);
  EXPECT_NE(log::History()[0].find("no sound device"), std::string::npos) << log::History()[0];
  const ClipHandle clip = backend->LoadClip(Silence(0.5));
  // The fallback still hands out voices that count as playing, so callers need no special case for
  // a machine without sound.
  EXPECT_TRUE(backend->IsPlaying(backend->Play(clip, 1.0f, false)));
}

TEST(AudioBackend, MixerStealsTheOldestOneShotWhenEveryChannelIsBusy) {
  AudioDriver driver("dummy");
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  ASSERT_NE(backend, nullptr) << error;
  // At 30 seconds no voice ends by itself during the test, so one that stops was stolen or
  // stopped.
  const ClipHandle clip = backend->LoadClip(Silence(30.0));
  ASSERT_NE(clip, 0u);
  std::vector<VoiceId> voices;
  // The two starts beyond the channel count take the channels of the two oldest voices, 0 and 1.
  for (int i = 0; i < SdlAudioBackend::kChannels + 2; ++i) {
    voices.push_back(backend->Play(clip, 1.0f, false));
    ASSERT_NE(voices.back(), 0u) << "start " << i;
  }
  EXPECT_FALSE(backend->IsPlaying(voices[0]));
  EXPECT_FALSE(backend->IsPlaying(voices[1]));
  for (std::size_t i = 2; i < voices.size(); ++i) EXPECT_TRUE(backend->IsPlaying(voices[i])) << i;
  // Frees one channel. The next start must use it, or voice 2, by now the oldest, would be cut
  // off.
  backend->Stop(voices[5]);
  EXPECT_FALSE(backend->IsPlaying(voices[5]));
  const VoiceId again = backend->Play(clip, 1.0f, false);
  EXPECT_TRUE(backend->IsPlaying(again));
  EXPECT_TRUE(backend->IsPlaying(voices[2])) << "a free channel is used before any is stolen";
}

TEST(AudioBackend, MixerDropsASoundWhenEveryChannelLoops) {
  AudioDriver driver("dummy");
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  ASSERT_NE(backend, nullptr) << error;
  const ClipHandle clip = backend->LoadClip(Silence(0.2));
  std::vector<VoiceId> loops;
  for (int i = 0; i < SdlAudioBackend::kChannels; ++i) loops.push_back(backend->Play(clip, 0.5f, true));
  // Voice 0 means nothing was started. Looping voices are never stolen, so the new sound gives way
  // to them.
  EXPECT_EQ(backend->Play(clip, 1.0f, false), 0u);
  for (VoiceId v : loops) EXPECT_TRUE(backend->IsPlaying(v));
  backend->StopAll();
  for (VoiceId v : loops) EXPECT_FALSE(backend->IsPlaying(v));
}

}  // namespace
}  // namespace sf::audio

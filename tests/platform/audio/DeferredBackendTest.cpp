/*
 * Exercises a backend that accepts clips and starts before any sound device is open. It counts
 * Advance calls, opens the device on the chosen one, and moves over the voices that still sound;
 * callers keep using the voice numbers they already hold. One test supplies a null backend as the
 * device so that its voices can be inspected, and the other has the opener fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/Synth.h"

namespace sf::audio {
namespace {

Pcm Silence(double seconds) {
  Pcm pcm;
  pcm.samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 0);
  return pcm;
}

// A device stand-in that is a null backend the test can look into.
struct Opened {
  int opens = 0;
  NullAudioBackend* device = nullptr;
  DeferredAudioBackend::Opener Opener() {
    // The lambda captures this object, so it must outlive the backend it is given to. Declaring it
    // first in the test ensures that.
    return [this]() -> std::unique_ptr<AudioBackend> {
      ++opens;
      auto made = std::make_unique<NullAudioBackend>();
      // Kept only for looking into the device; ownership goes to the caller with the returned
      // pointer.
      device = made.get();
      return made;
    };
  }
};

TEST(DeferredAudioBackend, KeepsWhatStartsBeforeTheDeviceOpensAndHandsOverWhatStillSounds) {
  Opened opened;
  // The 2 is the Advance call on which the device is opened, so the first call below still finds
  // none.
  DeferredAudioBackend backend(opened.Opener(), 2);
  EXPECT_TRUE(backend.PlaysSamples());
  const ClipHandle music = backend.LoadClip(Silence(0.5));
  const ClipHandle blip = backend.LoadClip(Silence(0.1));
  const ClipHandle longOne = backend.LoadClip(Silence(2.0));
  ASSERT_NE(music, 0u);
  ASSERT_NE(blip, 0u);
  const VoiceId loop = backend.Play(music, 0.8f, true);
  const VoiceId shortShot = backend.Play(blip, 1.0f, false);
  const VoiceId stopped = backend.Play(longOne, 1.0f, false);
  const VoiceId longShot = backend.Play(longOne, 0.5f, false);
  backend.SetVolume(loop, 0.3f);
  // Stopped before there is a device, this voice must be dropped from what is handed over, not
  // started and then stopped.
  backend.Stop(stopped);
  EXPECT_TRUE(backend.IsPlaying(loop));
  EXPECT_TRUE(backend.IsPlaying(shortShot));
  EXPECT_FALSE(backend.IsPlaying(stopped));

  backend.Advance(0.25);  // the first frame: still no device
  EXPECT_EQ(opened.opens, 0);
  EXPECT_EQ(backend.Device(), nullptr);
  EXPECT_TRUE(backend.IsPlaying(loop));
  EXPECT_FALSE(backend.IsPlaying(shortShot)) << "a 0.1 s clip is over after 0.25 s";

  backend.Advance(0.01);  // the second frame opens it
  ASSERT_EQ(opened.opens, 1);
  ASSERT_EQ(backend.Device(), opened.device);
  EXPECT_TRUE(backend.IsPlaying(loop));
  EXPECT_TRUE(backend.IsPlaying(longShot));
  EXPECT_FALSE(backend.IsPlaying(shortShot));
  EXPECT_FALSE(backend.IsPlaying(stopped));
  // Exactly the loop (at its changed volume) and the long one-shot reached the device.
  float volumes[3] = {opened.device->VolumeOf(1), opened.device->VolumeOf(2), opened.device->VolumeOf(3)};
  // Sorted because the order of the handover does not matter to the test. The -1 is for the third
  // voice number, which the device never gave out.
  std::sort(std::begin(volumes), std::end(volumes));
  EXPECT_FLOAT_EQ(volumes[0], -1.0f);
  EXPECT_FLOAT_EQ(volumes[1], 0.3f);
  EXPECT_FLOAT_EQ(volumes[2], 0.5f);

  // From now on everything goes straight through, and no second open is tried.
  backend.SetVolume(loop, 0.6f);
  const VoiceId later = backend.Play(blip, 0.9f, false);
  EXPECT_TRUE(backend.IsPlaying(later));
  backend.Stop(loop);
  EXPECT_FALSE(backend.IsPlaying(loop));
  // Three seconds outlast both the 0.1 s clip and the 2 s one, so both one-shots end through the
  // time passed on to the device.
  backend.Advance(3.0);
  EXPECT_FALSE(backend.IsPlaying(later));
  EXPECT_FALSE(backend.IsPlaying(longShot));
  EXPECT_EQ(opened.opens, 1);
}

TEST(DeferredAudioBackend, NoDeviceFallsBackToSilenceKeepingTheClipsAndTheMusic) {
  int opens = 0;
  DeferredAudioBackend backend([&]() -> std::unique_ptr<AudioBackend> { ++opens;
    // Returning null is how an opener reports that there is no device.
    return nullptr; }, 1);
  const ClipHandle music = backend.LoadClip(Silence(0.5));
  const VoiceId loop = backend.Play(music, 1.0f, true);
  backend.Advance(0.016);
  EXPECT_EQ(opens, 1);
  ASSERT_NE(backend.Device(), nullptr);
  EXPECT_EQ(backend.Name(), "null");
  // Before the device is tried, the backend says it plays samples. After the fallback it says it
  // does not, so a caller that asks anew can give it lengths instead.
  EXPECT_FALSE(backend.PlaysSamples());
  EXPECT_TRUE(backend.IsPlaying(loop));
  // Clips asked for after the fall-back come by length, as with the null backend.
  const ClipHandle blip = backend.LoadLength(0.2);
  const VoiceId shot = backend.Play(blip, 1.0f, false);
  EXPECT_TRUE(backend.IsPlaying(shot));
  // 0.3 s is past the 0.2 s one-shot, while the loop goes on until StopAll.
  backend.Advance(0.3);
  EXPECT_FALSE(backend.IsPlaying(shot));
  EXPECT_TRUE(backend.IsPlaying(loop));
  backend.StopAll();
  EXPECT_FALSE(backend.IsPlaying(loop));
}

}  // namespace
}  // namespace sf::audio

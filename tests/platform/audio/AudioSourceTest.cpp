/*
 * Drives AudioSource components through a world whose sound backend only keeps time, so starts,
 * ends and volumes can be checked exactly without a device. The fixture owns the world, adds an
 * AudioSystem with three clips of known length, and keeps plain pointers to the system and its
 * backend. Tests make a source, start it and step the world by whole frames, then ask the source
 * whether it sounds, the system what was heard, or the backend how loud a voice is. The last test
 * checks the same state through the scenario commands.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioScenario.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"

namespace sf::audio {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets nothing but the length, because these tests depend on when a clip ends and not on how it
// sounds.
Recipe Tone(float seconds) {
  Recipe r;
  Layer layer;
  layer.duration = seconds;
  r.layers.push_back(layer);
  return r;
}

// A world with the null backend and three clips: "short" (6 frames), "long" (30
// frames) and "tune" (music, 60 frames).
class AudioWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    log::ClearHistory();
    RegisterComponents();
    auto backend = std::make_unique<NullAudioBackend>();
    // The raw pointer has to be taken before the move below, which hands ownership of the backend
    // to the audio system.
    null_ = backend.get();
    audio_ = &world_.AddSystem(std::make_unique<AudioSystem>(std::move(backend), "/nonexistent-sounds"));
    ASSERT_TRUE(audio_->AddClip("short", Tone(0.1f)));
    ASSERT_TRUE(audio_->AddClip("long", Tone(0.5f)));
    ASSERT_TRUE(audio_->AddClip("tune", Tone(1.0f)));
  }
  void TearDown() override { log::SetQuiet(false); }

  AudioSource& MakeSource(const std::string& name, const std::string& clip, bool playOnAwake = false) {
    GameObject& object = world_.CreateObject(name);
    AudioSource& source = object.AddComponent<AudioSource>();
    // The fields are set before Wake, since a source with playOnAwake starts there and needs its
    // clip name by then.
    source.clip.name = clip;
    source.playOnAwake = playOnAwake;
    world_.Wake();
    return source;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(kFrame);
  }

  EngineWorld world_;
  NullAudioBackend* null_ = nullptr;
  AudioSystem* audio_ = nullptr;
};

// A short clip lasts 6 frames. The first shot covers frames 0 to 6 and the second 3 to 9, so the
// source still plays after 6 and 8 frames and is silent after 9.
TEST_F(AudioWorld, OneShotsOverlapAndPlayingLastsUntilTheLastEnds) {
  AudioSource& source = MakeSource("Player", "");
  source.PlayOneShot(SoundRef{"short"});
  EXPECT_TRUE(source.IsPlaying());
  Frames(3);
  source.PlayOneShot(SoundRef{"short"});  // the second starts half way through the first
  Frames(3);
  EXPECT_TRUE(source.IsPlaying()) << "the first has ended, the second still sounds";
  Frames(2);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

// The source's own clip is over after 6 frames, so at frame 10 only the one-shot keeps it playing,
// and that ends at frame 30.
TEST_F(AudioWorld, OneShotOfAnotherClipRunsBesideTheSourcesOwn) {
  AudioSource& source = MakeSource("Player", "short");
  source.Play();
  source.PlayOneShot(SoundRef{"long"});
  Frames(10);
  EXPECT_TRUE(source.IsPlaying());
  Frames(20);
  EXPECT_FALSE(source.IsPlaying());
}

// Without a restart the 30-frame clip would be over at frame 30. Started again at frame 20, it
// lasts until frame 50, and both starts are in the heard list.
TEST_F(AudioWorld, PlayRestartsItsOwnClip) {
  AudioSource& source = MakeSource("Door", "long");
  source.Play();
  Frames(20);
  source.Play();
  Frames(20);
  EXPECT_TRUE(source.IsPlaying()) << "40 frames in, but only 20 since the restart";
  Frames(10);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio_->Heard(), (std::vector<std::string>{"long", "long"}));
}

TEST_F(AudioWorld, StopEndsTheClipAndTheOneShots) {
  AudioSource& source = MakeSource("Player", "long");
  source.Play();
  source.PlayOneShot(SoundRef{"long"});
  source.PlayOneShot(SoundRef{"short"});
  Frames(1);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioWorld, LoopSoundsUntilStoppedAndThroughAPause) {
  AudioSource& source = MakeSource("Music", "tune");
  source.loop = true;
  source.Play();
  world_.Time().timeScale = 0.0f;
  // 300 frames are 5 seconds, five times the length of the clip, so only looping can keep it
  // sounding.
  Frames(300);
  EXPECT_TRUE(source.IsPlaying());
  world_.Time().timeScale = 1.0f;
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioWorld, NullBackendKeepsRealTimeNotGameTime) {
  AudioSource& source = MakeSource("Player", "short");
  source.Play();
  world_.Time().timeScale = 0.0f;  // a pause does not hold a sound that is already out
  Frames(6);
  EXPECT_FALSE(source.IsPlaying());
  // Six steps of 1/60 s add up to the clip's 0.1 s even at time scale 0. The tolerance allows for
  // rounding in the float frame time.
  EXPECT_NEAR(null_->Clock(), 0.1, 1e-5);
}

TEST_F(AudioWorld, PlayOnAwakeStartsOnEnableAndDeactivationStops) {
  AudioSource& source = MakeSource("Music", "tune", true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(audio_->ConsumeHeard("tune"));
  source.Object().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Object().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  world_.Destroy(source.Object());
  Frames(1);
  // The source may be gone by now, so the backend is asked instead. VolumeOf is negative for a
  // voice that no longer sounds; voice 1 came from waking and voice 2 from the second activation.
  EXPECT_TRUE(null_->VolumeOf(1) < 0 && null_->VolumeOf(2) < 0) << "destroying the object silences it";
}

TEST_F(AudioWorld, GroupVolumesApplyToTheirOwnVoicesAtOnce) {
  AudioSource& music = MakeSource("Music", "tune");
  music.music = true;
  music.loop = true;
  music.volume = 0.5f;
  AudioSource& effects = MakeSource("Player", "long");
  effects.volume = 0.8f;
  music.Play();
  effects.Play();
  // Voices are numbered from 1 in the order they start, so these constants depend on the music
  // being played before the effect.
  const VoiceId musicVoice = 1, effectVoice = 2;
  EXPECT_FLOAT_EQ(null_->VolumeOf(musicVoice), 0.5f);
  audio_->SetMusicVolume(0.4f);
  // A voice's volume is the source's own volume times that of its group: 0.5 * 0.4 = 0.2 here, and
  // 0.8 * 0.25 = 0.2 for the effect below.
  EXPECT_FLOAT_EQ(null_->VolumeOf(musicVoice), 0.2f);
  EXPECT_FLOAT_EQ(null_->VolumeOf(effectVoice), 0.8f);
  audio_->SetEffectsVolume(0.25f);
  EXPECT_FLOAT_EQ(null_->VolumeOf(effectVoice), 0.2f);
  music.volume = 1.0f;  // a fade written into the field reaches the voice on the next update
  Frames(1);
  EXPECT_FLOAT_EQ(null_->VolumeOf(musicVoice), 0.4f);
  // Group volumes are limited to 1, so 7.0 is stored as 1.0.
  audio_->SetMusicVolume(7.0f);
  EXPECT_FLOAT_EQ(audio_->MusicVolume(), 1.0f);
}

TEST_F(AudioWorld, MissingOrUnsafeClipNamesAreLoggedOnceAndStillHeard) {
  AudioSource& source = MakeSource("Player", "nosuch");
  source.Play();
  source.Play();
  source.PlayOneShot(SoundRef{"../../etc/passwd"});
  EXPECT_FALSE(source.IsPlaying());
  int missing = 0, unsafe = 0;
  for (const std::string& line : log::History()) {
    // Each matching line adds 1, so a total of exactly 1 after two Play calls shows that the
    // second one logged nothing new.
    missing += line.find("no sound recipe /nonexistent-sounds/nosuch.json") != std::string::npos;
    unsafe += line.find("\"../../etc/passwd\" is not a clip name") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(unsafe, 1);
  EXPECT_TRUE(audio_->ConsumeHeard("nosuch"));
}

TEST_F(AudioWorld, ScenarioChecks) {
  AudioSource& jumper = MakeSource("Player", "short");
  GameObject& child = world_.CreateObject("Voice", &jumper.Object());
  AudioSource& nested = child.AddComponent<AudioSource>();
  nested.playOnAwake = false;
  world_.Wake();

  EXPECT_NE(scenario::ExpectSound(world_, "short"), "");
  jumper.Play();
  jumper.PlayOneShot(SoundRef{"long"});
  // A passed check uses up what it found. Asking for "short" again therefore fails, and its
  // message lists "long", which is still waiting to be checked.
  EXPECT_EQ(scenario::Run(world_, {"expect", "sound", "short"}), "");
  const std::string again = scenario::Run(world_, {"expect", "sound", "short"});
  EXPECT_NE(again.find("expected sound 'short' to have started since the last check; heard since: long"),
            std::string::npos)
      << again;
  EXPECT_EQ(scenario::ExpectSound(world_, "long"), "");

  EXPECT_EQ(scenario::Run(world_, {"expect", "playing", "Player", "true"}), "");
  // The child is silent while its parent plays, so the path must lead to the child's own source.
  EXPECT_EQ(scenario::Run(world_, {"expect", "playing", "Player/Voice", "false"}), "");
  EXPECT_EQ(scenario::ExpectPlaying(world_, "Player", false),
            "expected 'Player' to be silent, but it is playing 'short' or a one-shot");
  EXPECT_EQ(scenario::ExpectPlaying(world_, "Ghost", true), "expect playing: no object at 'Ghost'");
  world_.CreateObject("Rock");
  EXPECT_EQ(scenario::ExpectPlaying(world_, "Rock", true), "expect playing: 'Rock' has no AudioSource");
  EXPECT_EQ(scenario::Run(world_, {"expect", "playing", "Player", "yes"}), "expect playing: 'yes' is not true or false");
  EXPECT_EQ(scenario::Run(world_, {"expect", "sound"}), "expect sound: wrong number of words");
  // Handles turns down words that belong to other commands, so a caller can tell which ones are
  // for audio.
  EXPECT_FALSE(scenario::Handles({"expect", "text", "A", "==", "b"}));
}

}  // namespace
}  // namespace sf::audio

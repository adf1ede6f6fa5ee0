/*
 * Writes small recipe files to a temporary folder, loads them through an AudioSystem and compares
 * what reaches the backend with samples made directly from the same files. One test uses a backend
 * that needs lengths alone, the other one that records the samples it is given. The process-wide
 * cache counts its syntheses, so both tests read the counter first and judge by the difference.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SynthCache.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"

// When clips are made: the null backend gets lengths and nothing is synthesised; a
// backend that plays samples gets each clip at its first use, synthesised once per
// process however many worlds ask for it.
namespace sf::audio {
namespace {

/// Plays samples (as SDL_mixer would) and keeps what it was given.
class SampleBackend final : public AudioBackend {
 public:
  std::string_view Name() const override { return "samples"; }
  ClipHandle LoadClip(const Pcm& pcm) override {
    loaded.push_back(pcm.samples);
    // The handle is the number of clips so far, so the first is 1 and none is 0, the value that
    // stands for no clip.
    return static_cast<ClipHandle>(loaded.size());
  }
  // Returns the clip's own handle as the voice, which is not 0 for a loaded clip, so the caller
  // sees a successful start.
  VoiceId Play(ClipHandle clip, float, bool) override { return clip; }
  void Stop(VoiceId) override {}
  void StopAll() override {}
  bool IsPlaying(VoiceId) const override { return false; }
  void SetVolume(VoiceId, float) override {}
  std::vector<std::vector<std::int16_t>> loaded;
};

class ClipLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    // The folder name holds both the test's name and the process id, so tests running side by side
    // in separate processes do not delete each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("sf-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Texts of their own (a gain from the pid), so that no other test's cache holds them.
    const std::string gain = "0." + std::to_string(::getpid() % 1000 + 1000);
    Write("beep", R"({"version": 1, "gain": )" + gain +
                      R"(, "layers": [{"wave": "square", "freq": 880, "duration": 0.07}]})");
    Write("hiss", R"({"version": 1, "gain": )" + gain + R"(, "layers": [{"wave": "noise", "duration": 0.123}]})");
    Write("tune", R"({"version": 1, "gain": )" + gain +
                      R"(, "tempo": 150, "division": 2, "voices": [{"wave": "triangle", "notes": "C4 E4 - G4"}]})");
    // The misspelt wave name makes this recipe fail to parse, which is why LoadAll reports 3 of
    // the 4 files.
    Write("broken", R"({"version": 1, "layers": [{"wave": "sqare"}]})");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    log::SetQuiet(false);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / (name + ".json")) << text; }
  // Parses and synthesises without going through the cache, so calling it leaves the Syntheses
  // counter alone and the tests can use it freely between two readings.
  Pcm Expected(const std::string& name) {
    std::ifstream in(dir_ / (name + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recipe recipe;
    std::string error;
    EXPECT_TRUE(ParseRecipe(text, name, recipe, error)) << error;
    return Synthesise(recipe);
  }

  std::filesystem::path dir_;
};

TEST_F(ClipLoading, TheNullBackendIsToldTheLengthsAndNothingIsSynthesised) {
  const std::size_t before = SynthCache::Instance().Syntheses();
  EngineWorld world;
  auto& audio = world.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>(), dir_));
  EXPECT_EQ(audio.LoadAll(), 3) << "the broken recipe is left out";
  for (const char* name : {"beep", "hiss", "tune"}) {
    SCOPED_TRACE(name);
    const Clip* clip = audio.FindClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->seconds, Expected(name).Seconds()) << "the length the samples would have";
  }
  EXPECT_EQ(audio.FindClip("broken"), nullptr);
  // Nothing was added to the counter, although all three lengths were asked for and match the real
  // samples exactly.
  EXPECT_EQ(SynthCache::Instance().Syntheses(), before);
}

TEST_F(ClipLoading, SamplesAreMadeOncePerProcessAndHandedOverOnFirstUse) {
  const std::size_t before = SynthCache::Instance().Syntheses();
  // Each round has a new world and a new backend, so the samples must be handed over again each
  // time, while the cache outlives the rounds.
  for (int world = 0; world < 3; ++world) {
    SCOPED_TRACE(world);
    EngineWorld w;
    auto backend = std::make_unique<SampleBackend>();
    SampleBackend& samples = *backend;
    auto& audio = w.AddSystem(std::make_unique<AudioSystem>(std::move(backend), dir_));
    EXPECT_EQ(audio.LoadAll(), 3);
    EXPECT_TRUE(samples.loaded.empty()) << "a start loads no clip that nothing asked for";
    const Clip* tune = audio.FindClip("tune");
    ASSERT_NE(tune, nullptr);
    ASSERT_EQ(samples.loaded.size(), 1u);
    EXPECT_EQ(samples.loaded[0], Expected("tune").samples) << "what is heard is the recipe's own sound";
    EXPECT_DOUBLE_EQ(tune->seconds, Expected("tune").Seconds());
    // The same pointer comes back for a second lookup, and the backend's count, checked below,
    // grows only by the clip played next.
    EXPECT_EQ(audio.FindClip("tune"), tune) << "loaded once per world";
    EXPECT_NE(w.GetSystem<AudioSystem>()->Play("beep", 1.0f, false, false), 0u);
    ASSERT_EQ(samples.loaded.size(), 2u);
    EXPECT_EQ(samples.loaded[1], Expected("beep").samples);
  }
  // Whether the background thread got to "hiss" or not, it was made at most once.
  EXPECT_LE(SynthCache::Instance().Syntheses() - before, 3u);
  // "tune" and "beep" are asked for in each world, so at least those two were made. Had each world
  // made its own, the difference would be 6 or more.
  EXPECT_GE(SynthCache::Instance().Syntheses() - before, 2u);
}

}  // namespace
}  // namespace sf::audio

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

namespace sf::audio {
namespace {

Recipe Parse(const std::string& text) {
  Recipe recipe;
  std::string error;
  EXPECT_TRUE(ParseRecipe(text, "test.json", recipe, error)) << error;
  return recipe;
}

// Rising zero crossings of the samples in [from, to), which for a clean tone is its
// frequency times the span's length.
int Crossings(const Pcm& pcm, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++n;
  return n;
}

int Peak(const Pcm& pcm, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
  return peak;
}

TEST(Synth, LengthFollowsTheLatestLayerAndThePattern) {
  const Pcm effect = Synthesise(Parse(R"({"version":1,"layers":[
      {"wave":"sine","freq":440,"duration":0.05},
      {"wave":"noise","start":0.1,"duration":0.2}]})"));
  EXPECT_EQ(effect.rate, kSampleRate);
  EXPECT_EQ(effect.samples.size(), static_cast<std::size_t>(0.3 * kSampleRate));

  // 8 steps of eighth notes at 120 bpm: 8 * 0.25 s.
  const Pcm music = Synthesise(Parse(R"({"version":1,"tempo":120,"division":2,"voices":[
      {"notes":"C4 - E4 . G4 - - ."},{"wave":"triangle","notes":"C3 . . . G2 . . ."}]})"));
  EXPECT_EQ(music.samples.size(), static_cast<std::size_t>(2.0 * kSampleRate));
}

TEST(Synth, NotesSoundAtTheirPitchRestsAreSilentHoldsSustain) {
  // One step per second: A4 for a second, a rest, then A5 held for two seconds.
  const Pcm pcm = Synthesise(Parse(R"({"version":1,"tempo":60,"division":1,"voices":[
      {"wave":"sine","volume":1,"envelope":{"attack":0.01,"release":0.01},"notes":"A4 . A5 -"}]})"));
  const std::size_t s = kSampleRate;
  ASSERT_EQ(pcm.samples.size(), 4 * s);
  EXPECT_NEAR(Crossings(pcm, 0, s), 440, 2);
  EXPECT_EQ(Peak(pcm, s, 2 * s), 0);
  EXPECT_NEAR(Crossings(pcm, 2 * s, 4 * s), 2 * 880, 3);
  EXPECT_GT(Peak(pcm, 3 * s, 3 * s + 1000), 30000) << "a held note must not be released at the step boundary";
}

TEST(Synth, SweepGlidesBetweenItsFrequencies) {
  const Pcm pcm = Synthesise(Parse(R"({"version":1,"layers":[
      {"wave":"sine","freq":200,"to":1600,"duration":1.0}]})"));
  const std::size_t quarter = pcm.samples.size() / 4;
  const int first = Crossings(pcm, 0, quarter);
  const int last = Crossings(pcm, 3 * quarter, 4 * quarter);
  // Exponential glide f(t) = 200 * 8^t: the quarters hold 200/ln 8 * (8^0.25 - 1) and
  // 200/ln 8 * (8 - 8^0.75) cycles.
  EXPECT_NEAR(first, 65.6, 2);
  EXPECT_NEAR(last, 311.9, 2);
}

TEST(Synth, EnvelopeShapesLevelOverTheSpan) {
  const Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
  struct Case {
    float t;
    float level;
  } cases[] = {
      {-0.01f, 0.0f}, {0.0f, 0.0f},  {0.05f, 0.5f},  {0.1f, 1.0f},  {0.15f, 0.75f},
      {0.2f, 0.5f},   {0.5f, 0.5f},  {0.8f, 0.5f},   {0.9f, 0.25f}, {0.99f, 0.025f}, {1.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EnvelopeLevel(env, c.t, 1.0f), c.level, 1e-4f) << "t=" << c.t;
}

TEST(Synth, EnvelopeTooLongForItsSpanIsShortenedInProportion) {
  // attack+decay+release = 0.4 s in a 0.2 s span: everything halves.
  const Envelope env{0.2f, 0.0f, 1.0f, 0.2f};
  EXPECT_NEAR(EnvelopeLevel(env, 0.05f, 0.2f), 0.5f, 1e-4f);
  EXPECT_NEAR(EnvelopeLevel(env, 0.1f, 0.2f), 1.0f, 1e-3f);
  EXPECT_NEAR(EnvelopeLevel(env, 0.15f, 0.2f), 0.5f, 1e-4f);
  float previous = 0.0f;
  for (float t = 0.0f; t < 0.1f; t += 0.001f) {
    const float level = EnvelopeLevel(env, t, 0.2f);
    EXPECT_GE(level + 1e-6f, previous) << "the attack must rise steadily, t=" << t;
    previous = level;
  }
}

TEST(Synth, EnvelopeAppearsInTheSamples) {
  const Pcm pcm = Synthesise(Parse(R"({"version":1,"layers":[{"wave":"square","freq":100,"duration":1.0,
      "volume":1,"envelope":{"attack":0.5,"decay":0,"sustain":1,"release":0.25}}]})"));
  const std::size_t s = kSampleRate;
  EXPECT_LT(Peak(pcm, 0, s / 100), 1000);            // starts from silence
  EXPECT_NEAR(Peak(pcm, s / 4 - 50, s / 4 + 50), 16384, 200);  // half way up the attack
  EXPECT_EQ(Peak(pcm, s / 2 + 10, 3 * s / 4 - 10), 32767);     // full level
  EXPECT_LT(Peak(pcm, s - s / 100, s), 1400);        // released to silence
}

TEST(Synth, LoudMixIsScaledDownNotClipped) {
  // Three full-volume sines at gain 4 would reach 12 times full scale.
  const Pcm pcm = Synthesise(Parse(R"({"version":1,"gain":4,"layers":[
      {"wave":"sine","freq":220,"duration":0.5},{"wave":"sine","freq":330,"duration":0.5},
      {"wave":"sine","freq":550,"duration":0.5}]})"));
  int atRail = 0;
  for (std::int16_t v : pcm.samples) {
    ASSERT_GE(v, -32767);
    if (std::abs(static_cast<int>(v)) >= 32700) ++atRail;
  }
  EXPECT_EQ(Peak(pcm, 0, pcm.samples.size()), 32767);
  // A hard clip would flatten thousands of samples against the rail; a scaled mix
  // touches it only around its loudest peaks.
  EXPECT_LT(atRail, 1000);
}

TEST(Synth, SameRecipeSameSamplesAndSeedsChangeNoise) {
  const std::string noise = R"({"version":1,"layers":[{"wave":"noise","duration":0.1,"seed":SEED},
      {"wave":"saw","freq":300,"to":100,"duration":0.1}]})";
  auto withSeed = [&](int seed) {
    std::string text = noise;
    text.replace(text.find("SEED"), 4, std::to_string(seed));
    return Synthesise(Parse(text)).samples;
  };
  EXPECT_EQ(withSeed(7), withSeed(7));
  EXPECT_NE(withSeed(7), withSeed(8));
}

TEST(Synth, SampleAndHoldNoiseStepsAtItsRate) {
  const Pcm pcm = Synthesise(Parse(R"({"version":1,"layers":[{"wave":"noise","freq":441,"duration":0.5,
      "envelope":{"attack":0,"release":0}}]})"));
  int changes = 0;
  for (std::size_t i = 1; i < pcm.samples.size(); ++i) changes += pcm.samples[i] != pcm.samples[i - 1];
  EXPECT_NEAR(changes, 220, 3);  // 441 Hz for half a second
}

}  // namespace
}  // namespace sf::audio

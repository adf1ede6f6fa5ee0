/*
 * Renders a Recipe into 16-bit samples. Synthesise sizes a float buffer with SampleCount, and
 * Render adds each layer or note into it, shaped by Oscillator or Noise and by EnvelopeLevel.
 * RenderPattern first turns a pattern's steps into tones. Only when the whole mix is summed are
 * the gain and the peak scaling applied and the values converted to integers, so overlapping
 * sounds may exceed full scale in between.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace sf::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32: tiny, seedable and the same on every platform, unlike std::rand.
struct Noise {
  // A zero state would stay zero under the shifts and xors, so seed 0 is replaced by 1.
  explicit Noise(unsigned seed) : state(seed ? seed : 1u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Scales the 32-bit state to the range -1 to 1.
    return static_cast<float>(state) / 2147483647.5f - 1.0f;
  }
  std::uint32_t state;
};

// Expects a phase within one period, from 0 up to but not including 1. The triangle runs from -1
// at phase 0 to 1 at 0.5 and back. Noise gives 0 because Render produces it itself.
float Oscillator(Wave wave, double phase, float duty) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case Wave::Noise: return 0.0f;
  }
  return 0.0f;
}

// Adds one tone or noise burst into `mix`, starting at sample `first`; samples past
// the end wrap around when `wrap` is set (music), else are dropped.
struct Tone {
  Wave wave;
  float freq;
  float to;
  float seconds;
  float volume;
  float duty;
  unsigned seed;
  // Not owned: points into the recipe being rendered, which must outlive the call to Render.
  const Envelope* envelope;
};

void Render(const Tone& tone, std::size_t first, std::vector<float>& mix, bool wrap) {
  const std::size_t count = static_cast<std::size_t>(std::llround(tone.seconds * kSampleRate));
  const double dt = 1.0 / kSampleRate;
  double phase = 0.0;
  Noise noise(tone.seed);
  float held = noise.Next();
  const bool sweep = tone.to > 0.0f && tone.freq > 0.0f;
  // The exponent grows linearly with time, so equal times give equal pitch intervals: a sweep from
  // 200 to 800 Hz passes 400 Hz halfway.
  const double ratio = sweep ? std::log(static_cast<double>(tone.to) / tone.freq) : 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * dt;
    const double freq = sweep ? tone.freq * std::exp(ratio * t / tone.seconds) : tone.freq;
    float value;
    if (tone.wave == Wave::Noise) {
      if (freq <= 0.0) {
        value = noise.Next();
      } else {
        // Sample-and-hold: a new random value is drawn each time a period completes, so 4410 Hz
        // holds each one for about ten samples.
        phase += freq * dt;
        if (phase >= 1.0) phase -= std::floor(phase), held = noise.Next();
        value = held;
      }
    } else {
      value = Oscillator(tone.wave, phase, tone.duty);
      // The phase is accumulated step by step, so a changing frequency bends the wave without
      // jumps.
      phase += freq * dt;
      phase -= std::floor(phase);
    }
    value *= tone.volume * EnvelopeLevel(*tone.envelope, static_cast<float>(t), tone.seconds);
    std::size_t at = first + i;
    if (at >= mix.size()) {
      if (!wrap || mix.empty()) break;
      at %= mix.size();
    }
    mix[at] += value;
  }
}

void RenderPattern(const Pattern& pattern, std::vector<float>& mix) {
  const float step = pattern.StepSeconds();
  for (const Voice& voice : pattern.voices) {
    const std::size_t n = voice.steps.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Rests are silent, and holds were already counted into the note before them.
      if (voice.steps[i] < 0) continue;
      std::size_t length = 1;
      while (i + length < n && voice.steps[i + length] == kHold) ++length;
      // The note and its holds become one tone under a single envelope, so a held note is not
      // struck again. At 0.25 s a step, a note with one hold lasts 0.5 s.
      const Tone tone{voice.wave, NoteFrequency(voice.steps[i]), 0.0f, step * static_cast<float>(length),
                      voice.volume, voice.duty, 1u, &voice.envelope};
      // Computed from the step index, not by adding up rounded lengths, so rounding errors do not
      // build up over the pattern.
      const auto first = static_cast<std::size_t>(std::llround(static_cast<double>(step) * i * kSampleRate));
      Render(tone, first, mix, true);
    }
  }
}

}  // namespace

float EnvelopeLevel(const Envelope& envelope, float t, float length) {
  if (t < 0.0f || t >= length || length <= 0.0f) return 0.0f;
  float attack = envelope.attack, decay = envelope.decay, release = envelope.release;
  const float sum = attack + decay + release;
  if (sum > length) {
    const float k = length / sum;
    attack *= k, decay *= k, release *= k;
  }
  const float untilEnd = length - t;
  float level;
  // A zero attack or decay never divides by zero, because its branch is then not reached.
  if (t < attack) level = t / attack;
  else if (t < attack + decay) level = 1.0f - (1.0f - envelope.sustain) * (t - attack) / decay;
  else level = envelope.sustain;
  // The inner call passes a release of 0, so the recursion is one level deep. With sustain 0.5,
  // the level halfway through the release is 0.25.
  if (untilEnd < release) {
    // Ramp from the level the release would have started at, so an early release
    // (inside the attack) does not jump up first.
    const float startLevel = EnvelopeLevel(Envelope{attack, decay, envelope.sustain, 0.0f}, length - release, length);
    level = std::min(level, startLevel * untilEnd / release);
  }
  return level;
}

std::size_t SampleCount(const Recipe& recipe) {
  return static_cast<std::size_t>(std::llround(static_cast<double>(recipe.Duration()) * kSampleRate));
}

// Uses the rounded sample count instead of Duration(), so it agrees with the rendered clip.
double ClipSeconds(const Recipe& recipe) { return static_cast<double>(SampleCount(recipe)) / kSampleRate; }

Pcm Synthesise(const Recipe& recipe) {
  Pcm pcm;
  const std::size_t total = SampleCount(recipe);
  std::vector<float> mix(total, 0.0f);
  if (recipe.pattern) {
    RenderPattern(*recipe.pattern, mix);
  } else {
    for (const Layer& layer : recipe.layers) {
      const Tone tone{layer.wave, layer.freq, layer.to, layer.duration, layer.volume,
                      layer.duty, layer.seed, &layer.envelope};
      Render(tone, static_cast<std::size_t>(std::llround(static_cast<double>(layer.start) * kSampleRate)), mix,
             false);
    }
  }
  float peak = 0.0f;
  for (float& v : mix) {
    v *= recipe.gain;
    peak = std::max(peak, std::fabs(v));
  }
  // Needs the peak of the finished mix, hence the second pass. A peak of 2.5 scales everything by
  // 0.4; a quieter mix is not raised.
  const float scale = peak > 1.0f ? 1.0f / peak : 1.0f;
  pcm.samples.reserve(mix.size());
  for (float v : mix) {
    const float s = std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f;
    pcm.samples.push_back(static_cast<std::int16_t>(std::lround(s)));
  }
  return pcm;
}

}  // namespace sf::audio

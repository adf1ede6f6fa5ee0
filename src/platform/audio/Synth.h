#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace sf::audio {

/// Every clip is synthesised at this rate, mono.
inline constexpr int kSampleRate = 44100;

/// Signed 16-bit mono samples at `rate` Hz.
struct Pcm {
  int rate = kSampleRate;
  std::vector<std::int16_t> samples;

  /// Seconds of sound.
  double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

/// The number of samples Synthesise makes of a recipe, worked out without rendering.
std::size_t SampleCount(const Recipe& recipe);
/// The seconds of sound Synthesise makes of a recipe (exactly its Pcm's Seconds()).
double ClipSeconds(const Recipe& recipe);

/// Renders a recipe. The result depends on the recipe only (noise is seeded), so the
/// same recipe always gives the same samples. A mix louder than full scale is scaled
/// down as a whole rather than clipped. Music comes out exactly one pattern long, with
/// the tails of its last notes wrapped to the start so that it loops without a click.
Pcm Synthesise(const Recipe& recipe);

/// The level of an envelope `t` seconds into a span of `length` seconds. When attack,
/// decay and release together are longer than the span, they are shortened in
/// proportion to fit.
float EnvelopeLevel(const Envelope& envelope, float t, float length);

}  // namespace sf::audio

#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Synth.h"

namespace sf::audio {

/// Size of the RIFF/WAVE header that WrapWav writes before the samples.
inline constexpr std::size_t kWavHeaderBytes = 44;

/// Wraps mono 16-bit PCM in an in-memory WAV file (RIFF, "fmt " PCM, "data"), all
/// fields little-endian, so that a loader that converts formats can read it.
std::vector<std::uint8_t> WrapWav(const Pcm& pcm);

}  // namespace sf::audio

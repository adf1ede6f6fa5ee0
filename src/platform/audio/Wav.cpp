/*
 * Builds a WAV image in memory by appending the header fields and then the samples byte by byte,
 * low byte first, so the output does not depend on the host's byte order.
 */
#include "platform/audio/Wav.h"

namespace sf::audio {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The bound of 5 takes a four-letter literal plus its terminator, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> WrapWav(const Pcm& pcm) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * sizeof(std::int16_t));
  const auto rate = static_cast<std::uint32_t>(pcm.rate);
  std::vector<std::uint8_t> out;
  out.reserve(kWavHeaderBytes + dataBytes);
  PutTag(out, "RIFF");
  // Counts the bytes after this field: the 44-byte header less 8, plus the data. Two samples give
  // 36 + 4 = 40.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, rate);
  Put32(out, rate * kChannels * kBits / 8);
  Put16(out, kChannels * kBits / 8);
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (std::int16_t s : pcm.samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace sf::audio

/*
 * Checks the bytes WrapWav puts around a Pcm clip, once field by field and once by letting SDL
 * parse them. The small readers assemble little-endian values from single bytes, so the header
 * checks do not depend on the host's byte order. Both tests find the samples by skipping
 * kWavHeaderBytes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/audio/Wav.h"

namespace sf::audio {
namespace {

// The top byte is widened before its shift because a value of 0x80 or more, shifted by 24, does
// not fit the int it promotes to.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(Wav, HeaderDescribesMono16BitPcm) {
  Pcm pcm;
  pcm.rate = 22050;
  pcm.samples = {0, 1, -2, 32767, -32768};
  const std::vector<std::uint8_t> wav = WrapWav(pcm);
  // Fatal, since the readers below index without a bounds check; five samples of two bytes give
  // the 10.
  ASSERT_EQ(wav.size(), kWavHeaderBytes + 10);
  EXPECT_EQ(Tag(wav, 0), "RIFF");
  EXPECT_EQ(Read32(wav, 4), 36u + 10u);  // file size less the first 8 bytes
  EXPECT_EQ(Tag(wav, 8), "WAVE");
  EXPECT_EQ(Tag(wav, 12), "fmt ");
  EXPECT_EQ(Read32(wav, 16), 16u);     // fmt chunk size
  EXPECT_EQ(Read16(wav, 20), 1u);      // PCM
  EXPECT_EQ(Read16(wav, 22), 1u);      // channels
  EXPECT_EQ(Read32(wav, 24), 22050u);  // sample rate
  EXPECT_EQ(Read32(wav, 28), 44100u);  // byte rate
  EXPECT_EQ(Read16(wav, 32), 2u);      // block align
  EXPECT_EQ(Read16(wav, 34), 16u);     // bits per sample
  EXPECT_EQ(Tag(wav, 36), "data");
  EXPECT_EQ(Read32(wav, 40), 10u);
  // Samples little-endian, two's complement.
  const std::uint8_t expected[] = {0x00, 0x00, 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80};
  EXPECT_EQ(std::memcmp(wav.data() + kWavHeaderBytes, expected, sizeof expected), 0);
}

TEST(Wav, SdlReadsTheWrappedClipBack) {
  Pcm pcm;
  for (int i = 0; i < 1000; ++i) pcm.samples.push_back(static_cast<std::int16_t>(i * 30 - 15000));
  const std::vector<std::uint8_t> wav = WrapWav(pcm);
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // The 1 has SDL close rw itself, even on failure.
  ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length), nullptr) << SDL_GetError();
  EXPECT_EQ(spec.freq, kSampleRate);
  EXPECT_EQ(spec.channels, 1);
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  // Fatal, so that memcmp never runs past either buffer.
  ASSERT_EQ(length, 2000u);
  EXPECT_EQ(std::memcmp(buffer, wav.data() + kWavHeaderBytes, length), 0);
  SDL_FreeWAV(buffer);
}

}  // namespace
}  // namespace sf::audio

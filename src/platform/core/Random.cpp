#include "platform/core/Random.h"

#include <random>

namespace sf::random {
namespace {

constexpr std::uint64_t kDefaultSeed = 20261223u;

/// The generator, counting what it gives.
struct Counted {
  using result_type = std::mt19937_64::result_type;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() {
    ++draws;
    return engine();
  }
  std::mt19937_64 engine{kDefaultSeed};
  std::uint64_t seed = kDefaultSeed;
  std::uint64_t draws = 0;
};

Counted& Generator() {
  static Counted generator;
  return generator;
}

}  // namespace

void Seed(std::uint64_t seed) {
  Generator().engine.seed(seed);
  Generator().seed = seed;
  Generator().draws = 0;
}

std::uint64_t CurrentSeed() { return Generator().seed; }
std::uint64_t Draws() { return Generator().draws; }

int Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<long long> dist(min, static_cast<long long>(max) - 1);
  return static_cast<int>(dist(Generator()));
}

float Range(float min, float max) {
  if (max <= min) return min;
  // A 24-bit draw divided by its largest value reaches both 0 and 1 exactly,
  // so both ends of the range can come up.
  constexpr std::uint64_t kSteps = (1u << 24) - 1;
  const std::uint64_t draw = Generator()() >> 40;
  const float t = static_cast<float>(draw) / static_cast<float>(kSteps);
  const float value = min + (max - min) * t;
  return value > max ? max : value;
}

}  // namespace sf::random

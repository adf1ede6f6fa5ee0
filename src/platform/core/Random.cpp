#include "platform/core/Random.h"

#include <random>

namespace sf::random {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(20261223u);
  return generator;
}

}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }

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

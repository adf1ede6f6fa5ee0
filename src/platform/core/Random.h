#pragma once

#include <cstdint>

namespace sf::random {

/// Reseeds the run's one generator. A seed plus the same inputs replays a run.
void Seed(std::uint64_t seed);

/// An integer in [min, max): max itself is never returned; Range(0, 1) is always 0
/// and Range(5, 5) returns 5.
int Range(int min, int max);

/// A float in [min, max], both ends included.
float Range(float min, float max);

/// Where the generator is: its seed and how many numbers it has given since. Together
/// they fix its state, so a replay can check that it draws exactly as the run did.
std::uint64_t CurrentSeed();
std::uint64_t Draws();

}  // namespace sf::random

#pragma once

// The "food rain" workload: the same whole run written on the engine and written
// directly on Box2D, so that the engine's own cost can be read off side by side.
//
// Ground: static box, half-extents (20, 0.5), centre (0, -0.5). Gravity (0, -9.81),
// fixed step 0.02 s, 8 velocity and 3 position iterations, 60 frames per game second.
// Every `foodInterval` s a food box (half-extents 0.25) at x uniform in [-18, 18],
// y = 20, destroyed 10 s after it was made. A hero box (0.4, 0.8) at (0, 1), fixed
// rotation, velocity each fixed step (8 if sin(t) >= 0 else -8, current vy); food that
// begins contact with it is destroyed and counted. Every 2 s an enemy box (0.6, 0.6) at
// (19, 1), fixed rotation, velocity each frame (-5, current vy), destroyed after 15 s.
// Spawns that fall due inside one frame are all made in that frame.

#include <cstdint>

namespace bench {

struct FoodRainConfig {
  double seconds = 300.0;
  double foodInterval = 0.1;
  std::uint64_t seed = 1;
};

struct FoodRainResult {
  double wallSeconds = 0.0;
  long foodMade = 0;
  long foodEaten = 0;
  long contactsBegun = 0;
  long peakBodies = 0;
};

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr double kFoodLifetime = 10.0;
constexpr double kEnemyInterval = 2.0;
constexpr double kEnemyLifetime = 15.0;

FoodRainResult RunRawBox2D(const FoodRainConfig& config);
FoodRainResult RunEngine(const FoodRainConfig& config);

}  // namespace bench

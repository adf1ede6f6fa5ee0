#pragma once

#include <cstdint>

namespace sf {

/// The world's clock. Game time runs at `timeScale` times real time; at 0 physics,
/// routine waits, delayed calls and timed destruction stop while updates still run.
struct GameTime {
  float timeScale = 1.0f;
  /// Seconds of game time since the world began (scaled).
  double time = 0.0;
  /// Seconds of frame time since the world began (unscaled).
  double unscaledTime = 0.0;
  /// Scaled seconds of the current frame; inside FixedUpdate, the fixed step.
  float deltaTime = 0.0f;
  /// Unscaled seconds of the current frame.
  float unscaledDeltaTime = 0.0f;
  /// Length of one physics step in game seconds.
  float fixedDeltaTime = 0.02f;
  /// Frames run so far; the first frame is 1.
  std::uint64_t frameCount = 0;
  /// Physics steps run so far.
  std::uint64_t fixedStepCount = 0;
};

}  // namespace sf

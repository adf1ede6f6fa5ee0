#pragma once

#include "platform/core/World.h"

namespace sf {

/// The World as the frame loop sees it: the one class that is made and run. Runners
/// (the app's headless, scenario and window runs), tests and benchmarks hold an
/// EngineWorld; components see only its World face through GetWorld().
class EngineWorld final : public World {
 public:
  EngineWorld() = default;

  using World::Clear;
  using World::FocusLost;
  using World::FocusRegained;
  using World::Frame;
  using World::LoadSceneNow;
  using World::QuitRequested;
  using World::RoutineCount;
  using World::Wake;
};

}  // namespace sf

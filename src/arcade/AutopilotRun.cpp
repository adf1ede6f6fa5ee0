#include "arcade/AutopilotRun.h"

#include <iostream>

#include "platform/core/World.h"

namespace game::autopilot {

void Run::Begin(sf::World& world, bool playable, const char* lacking) {
  startTime_ = world.Time().time;
  scene_ = world.ActiveSceneName();
  if (playable) return;
  std::cout << "autopilot: scene '" << scene_ << "' has no " << lacking << "; nothing to play\n";
  finished_ = true;
}

double Run::Elapsed(sf::World& world) const { return world.Time().time - startTime_; }

// The outcome goes to stdout only: the log would copy it to stderr, and a terminal
// would show it twice.
bool Run::Finish(sf::World& world, const std::string& result, const std::string& details, bool quit) {
  if (finished_) return false;
  finished_ = true;
  pad.Release(world);
  std::cout << "autopilot: " << result << " in scene '" << scene_ << "': " << details << std::endl;
  if (quit) world.RequestQuit();
  return true;
}

}  // namespace game::autopilot

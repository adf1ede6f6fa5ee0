#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/VirtualPad.h"

namespace sf {
class World;
}

namespace game::autopilot {

/// Whether an object is still in play: not destroyed and active with its parents.
inline bool Live(const sf::GameObject& object) { return !object.IsDestroyed() && object.ActiveInHierarchy(); }

/// What every autopilot of the game keeps from its start to its one outcome line:
/// the controls it works, the scene, the start time and whether it is done.
class Run {
 public:
  /// Notes the scene and the start time. When `playable` is false it says on stdout
  /// that the scene has no `lacking` and ends at once with the outcome "unfinished".
  void Begin(sf::World& world, bool playable, const char* lacking);

  bool Finished() const { return finished_; }
  /// Game time since Begin, s.
  double Elapsed(sf::World& world) const;

  /// Once only: lets go of the controls, prints
  ///   autopilot: RESULT in scene 'SCENE': DETAILS
  /// on stdout and, with `quit`, asks the game to quit. Returns false when already done.
  bool Finish(sf::World& world, const std::string& result, const std::string& details, bool quit);

  sf::VirtualPad pad;

 private:
  double startTime_ = 0.0;
  std::string scene_;
  bool finished_ = false;
};

}  // namespace game::autopilot

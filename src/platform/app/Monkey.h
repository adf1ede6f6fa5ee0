#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace sf {
class World;
}

namespace sf::app {

/// A careless player for soak runs: it taps the buttons on screen, drags fingers,
/// presses keys and works a gamepad at random, and now and then jumps to another
/// scene, all as SDL events handed to the game the way the window hands a player's.
/// It draws from its own generator (seeded by --seed), never the game's, and watches
/// the run: errors logged, the object count and the memory over time.
class Monkey {
 public:
  explicit Monkey(std::uint64_t seed);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  /// Before a frame: the events to hand in now and a scene to jump to ("" none).
  void Act(World& world, std::vector<SDL_Event>& events, std::string& sceneJump);
  /// After a frame: samples the object count and the memory now and then.
  void Watch(const World& world);
  /// The report; returns true when the run was clean (no error logged, nothing kept growing).
  bool Report(const World& world, std::ostream& out) const;

  /// The resident memory of this process in bytes (0 when it cannot be read).
  static std::size_t ResidentBytes();

 private:
  struct Pending {
    long long frame = 0;  ///< When it is handed in.
    SDL_Event event;
  };
  struct Sample {
    std::size_t objects = 0;
    std::size_t bytes = 0;
  };
  void Later(long long framesFromNow, const SDL_Event& event);
  void TapButton(World& world);
  void Drag();
  void Key();
  void Pad();

  std::mt19937_64 random_;
  long long frame_ = 0;
  std::vector<Pending> pending_;
  bool padAdded_ = false;
  long long nextJump_ = 0;
  std::uint32_t nextFinger_ = 1;

  std::vector<Sample> samples_;
  std::size_t errors_ = 0;
  std::vector<std::string> firstErrors_;
  std::set<std::string> scenes_;
  long long taps_ = 0, drags_ = 0, keys_ = 0, padInputs_ = 0, jumps_ = 0;
};

}  // namespace sf::app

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
/// the run: errors logged, the object count and the memory over time, and the same
/// figures at the start of every visit of a scene, which is how it tells a leak from a
/// big scene or a cache filling once: a scene entered again should start as it did.
class Monkey {
 public:
  explicit Monkey(std::uint64_t seed);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  /// Before a frame: the events to hand in now and a scene to jump to ("" none).
  void Act(World& world, std::vector<SDL_Event>& events, std::string& sceneJump);
  /// After a frame: samples the object count and the memory now and then, and two
  /// frames into every visit of a scene.
  void Watch(const World& world);
  /// The report; returns true when the run was clean (no error logged, nothing kept growing).
  bool Report(const World& world, std::ostream& out) const;

  /// What the visits say: how much each figure rose at the start of the scenes' visits
  /// after the warm-up (see Rise), and whether that is past its allowance.
  struct Growth {
    long long warmUpFrames = 0;   ///< Visits before this frame do not count.
    std::size_t visitsCounted = 0;  ///< Visits of scenes that were counted at least twice.
    bool heapKnown = false;       ///< This build can tell the heap in use.
    double objects = 0, heap = 0, resident = 0;  ///< Objects; bytes; bytes.
    bool objectsGrow = false, heapGrows = false, residentGrows = false;
  };
  Growth Judge() const;

  /// The resident memory of this process in bytes (0 when it cannot be read).
  static std::size_t ResidentBytes();
  /// The bytes the program has allocated and not yet freed, as the allocator (or the
  /// address sanitizer's) counts them; 0 when this build cannot tell.
  static std::size_t HeapBytes();

  /// One figure taken at the start of a visit of a scene.
  struct VisitFigure {
    std::string scene;
    long long frame = 0;
    double value = 0.0;
  };
  /// How much a figure rose over the run: a line fitted through every scene's visits at
  /// once, each scene about its own mean (so that going from a small scene to a big one
  /// is no rise), its slope times the frames it spans. Scenes with one visit add nothing;
  /// 0 when no scene was visited twice.
  static double Rise(const std::vector<VisitFigure>& figures);
  /// The figures of the visits that count: from `fromFrame` on, and never a scene's
  /// first visit (that is where its sprites, sounds and fonts are made once).
  static std::vector<VisitFigure> AfterWarmUp(const std::vector<VisitFigure>& figures, long long fromFrame);

 private:
  struct Pending {
    long long frame = 0;  ///< When it is handed in.
    SDL_Event event;
  };
  struct Sample {
    long long frame = 0;
    std::size_t objects = 0;
    std::size_t bytes = 0;  ///< Resident.
    std::size_t heap = 0;   ///< Allocated and not freed (0: unknown).
  };
  struct Visit {
    std::string scene;
    Sample start;  ///< After the visit's first frame.
  };
  Sample Take(const World& world) const;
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
  std::vector<Visit> visits_;
  std::string watchedScene_;
  const World* watchedWorld_ = nullptr;  ///< A restart brings a new world.
  bool jumped_ = false;      ///< A jump was made before this frame (perhaps into the scene it was in).
  int framesInScene_ = -1;   ///< Frames the scene has run since it was loaded; -1 once its figure is taken.
  std::size_t errors_ = 0;
  std::vector<std::string> firstErrors_;
  std::set<std::string> scenes_;
  long long taps_ = 0, drags_ = 0, keys_ = 0, padInputs_ = 0, jumps_ = 0;
};

}  // namespace sf::app

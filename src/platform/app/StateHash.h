#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sf {
class World;
}

namespace sf::app {

/// One 64-bit digest of everything the simulation decides, kept part by part so that
/// a difference can be told where it is. Floats are hashed by their bits: two runs of
/// the same build from the same start and the same input give the same hash, and any
/// drift, however small, shows.
struct StateHash {
  /// The parts, in this order: the object set (ids, names, tags, layers, active and
  /// destroyed flags, components and whether they are enabled), every transform, the
  /// bodies' velocities, the components' described fields, the progress store, the
  /// cross-scene flags, the random generator and the world's clock.
  static constexpr std::size_t kParts = 8;
  static constexpr std::array<std::string_view, kParts> kPartNames = {
      "objects", "transforms", "velocities", "fields", "store", "flags", "random", "time"};

  std::array<std::uint64_t, kParts> parts{};
  std::uint64_t total = 0;

  /// The first part that differs from `other` (kParts when none does).
  std::size_t FirstDifference(const StateHash& other) const;
  /// The names of every part that differs, "a, b".
  std::string Differences(const StateHash& other) const;
  bool operator==(const StateHash& other) const { return total == other.total && parts == other.parts; }
};

/// Hashes the world as it is now, with the run's store, flags and random generator.
/// Cheap enough for every frame (no allocation beyond the object walk).
StateHash HashState(const World& world);

/// "0123456789abcdef".
std::string Hex(std::uint64_t value);

}  // namespace sf::app

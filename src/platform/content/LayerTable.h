#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf::content {

/// The game's physics and drawing layers by name (assets/config/layers.json): each
/// name maps to an index 0..31, and some pairs of layers do not collide. The app hands
/// the pairs to the physics module; scene files name layers through this table.
class LayerTable {
 public:
  static constexpr int kLayerCount = 32;

  /// A table holding only "Default" = 0, where every pair collides.
  LayerTable();

  /// Reads assets/config/layers.json; nullopt with a message naming the file and entry.
  static std::optional<LayerTable> Load(const std::filesystem::path& file, std::string& error);
  /// The same from text; `origin` names it in messages.
  static std::optional<LayerTable> Parse(std::string_view text, const std::string& origin, std::string& error);

  /// Names a layer (0..31); false with a message for a bad index, a taken name or index.
  bool Add(std::string name, int index, std::string& error);
  /// Marks whether objects on layers a and b collide (symmetric; both 0..31).
  void SetLayersCollide(int a, int b, bool collide);

  /// The index of a named layer, or -1 when the table has no such name.
  int Index(std::string_view name) const;
  /// The name of layer `index`, or empty when it has none.
  std::string_view Name(int index) const;
  /// The bit mask (1 << index) of the named layers; nullopt with `error` naming the
  /// first unknown name.
  std::optional<std::uint32_t> MaskOf(const std::vector<std::string>& names, std::string* error = nullptr) const;

  /// Whether objects on layers a and b collide.
  bool Collide(int a, int b) const;
  /// The layers that collide with `layer`, as a bit mask.
  std::uint32_t CollisionMask(int layer) const;
  /// Every pair (a <= b) that does not collide, in index order.
  std::vector<std::pair<int, int>> NonCollidingPairs() const;
  /// Named layers in index order, as (index, name).
  std::vector<std::pair<int, std::string>> Layers() const;

 private:
  std::array<std::string, kLayerCount> names_;
  std::array<std::uint32_t, kLayerCount> collides_;
};

}  // namespace sf::content

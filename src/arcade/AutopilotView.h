#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace sf {
class World;
}

namespace game {

class Player;

/// The arcade autopilot's eyes: what it knows of one frame of a level, read from the
/// world once per frame. It reads the hero's own tuning (running speed, jump impulse,
/// ground layers) and the spawner's, so a change to the hero changes what the
/// autopilot expects of it.
namespace autopilot {

/// An object's first switched-on box collider, in world terms.
struct Box {
  sf::Vec2 centre;
  sf::Vec2 half;
  float Left() const { return centre.x - half.x; }
  float Right() const { return centre.x + half.x; }
  float Bottom() const { return centre.y - half.y; }
  float Top() const { return centre.y + half.y; }
};
bool BoxOf(const sf::GameObject& object, Box& out);

struct Hero {
  sf::GameObject* object = nullptr;
  Player* player = nullptr;
  Box box;
  sf::Vec2 velocity;
  bool grounded = false;
  /// The hero's running speed without a boost, m/s (Player::kRunSpeed).
  float runSpeed = 0.0f;
  /// How far above its feet a ground jump carries the hero, m (from its jump impulse,
  /// its mass and the gravity it falls under).
  float jumpReach = 0.0f;
  /// The layers the hero stands on (Player::whatIsGround).
  std::uint32_t ground = 0;
  /// The upward speed a jump starts with, m/s (jump impulse / mass), and the gravity the
  /// hero falls under, m/s^2.
  float jumpSpeed = 0.0f;
  float gravity = 0.0f;
  /// The speed the hero runs at now (boosted or not), m/s.
  float speed = 0.0f;
};

struct FoodPiece {
  sf::ObjectId id = 0;
  sf::Vec2 at;
};

/// A walking or flying enemy.
struct Walker {
  Box box;
  float velocityX = 0.0f;
  bool flies = false;  ///< a kinematic body: it keeps its height
};

struct View {
  Hero hero;
  std::vector<FoodPiece> food;   ///< live food pieces, in creation order
  std::vector<Box> hazards;      ///< standing hazards (Enemy)
  std::vector<Walker> walkers;   ///< live walking and flying enemies (enemyRight)
  std::vector<Box> floors;       ///< the ground and the platforms (the hero's ground layers)
  /// Where the walls that stop the hero stand (the inner faces of "WallLeft" and
  /// "WallRight"); +-infinity when the level has none.
  float wallLeft = -1e9f;
  /// Where dragons come from (DragonSpawn): the spawner's place, its interval and the
  /// band of heights; `dragons` false when the level has none.
  bool dragons = false;
  sf::Vec2 dragonFrom;
  float dragonInterval = 0.0f;
  float dragonMinY = 0.0f;
  float dragonMaxY = 0.0f;
  float wallRight = 1e9f;
  /// What the camera shows (LookAtScreen): a player sees no further.
  sf::Vec2 screenMin{-1e9f, -1e9f};
  sf::Vec2 screenMax{1e9f, 1e9f};
  /// How long a food piece lasts after it was dropped, s (FoodSpawner::kFoodLifetime).
  float foodLifetime = 0.0f;
};

/// Reads the hero (`view.hero`): false when the scene has no live hero named "Player"
/// with a switched-on box collider; `view.hero.player` is then null or set as found.
bool LookAtHero(sf::World& world, View& view);
/// Reads the food, the hazards and the enemies: one pass over the world's objects.
void LookAround(sf::World& world, View& view);

/// Reads what the camera shows now into `view.screenMin`, `view.screenMax`.
void LookAtScreen(sf::World& world, View& view);
/// Forgets what a player could not see: food and enemies beyond the screen's edges
/// (with a little room at the top, where food falls in), and the dragon spawner's clock.
void KeepOnScreen(View& view);

/// The ground below `at` within `range` (the hero's ground layers) and the y where the
/// ray meets it; null when there is none.
const sf::GameObject* FloorBelow(sf::World& world, const View& view, sf::Vec2 at, float range, float& floorY);

}  // namespace autopilot
}  // namespace game

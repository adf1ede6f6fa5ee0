#pragma once

#include <cstdint>

namespace sf {
class GameObject;
class World;
}  // namespace sf

namespace game::running {

/// Running speeds of the heroes of both modes and of the arena's bot, m/s.
inline constexpr float kRunSpeed = 8.0f;
inline constexpr float kBoostedRunSpeed = 14.0f;

/// Which way the joystick's horizontal axis `h` runs a hero of either mode. The stick
/// is mounted half turned: an axis above 0.2 runs toward -x (-1), one below -0.2 toward
/// +x (+1); inside the dead zone, both ends included, the hero stands (0).
constexpr int StickWay(float h) { return h > 0.2f ? -1 : h < -0.2f ? 1 : 0; }

/// The running speed, boosted or not.
constexpr float Speed(bool boosted) { return boosted ? kBoostedRunSpeed : kRunSpeed; }

/// The ground test of every runner: whether a collider on the layers of `ground`
/// overlaps the circle of `radius` around the x and y of `feet` (false with no physics).
bool OnGround(sf::World& world, const sf::GameObject& feet, float radius, std::uint32_t ground);

}  // namespace game::running

/*
 * Fills a View, a per-frame snapshot of the level, from the live world. LookAtHero has to come
 * first: it sets the hero's ground layers, which LookAround uses to pick out the floors and
 * FloorBelow uses as its ray mask. LookAtScreen then supplies the camera edges by which
 * KeepOnScreen trims the lists LookAround gathered. BoxOf turns colliders into world boxes for
 * both the hero and everything around it.
 */
#include "arcade/AutopilotView.h"

#include <cmath>

#include "arcade/AutopilotRun.h"
#include "arcade/Enemy.h"
#include "arcade/Food.h"
#include "arcade/FoodSpawner.h"
#include "arcade/Player.h"
#include "arcade/Running.h"
#include "arcade/enemyRight.h"
#include "environment/DragonSpawn.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace game::autopilot {

namespace {

// The radius of the probe under the hero's box that tells standing from falling: the
// autopilot's own, narrower than the hero's ground check, so that it only plans from
// firm footing (planning on the hero's own _grounded loses the medium level).
constexpr float kFeetProbe = 0.12f;

}  // namespace

// Leaves `out` untouched when it returns false, so callers use the box only after a true result.
bool BoxOf(const sf::GameObject& object, Box& out) {
  auto* box = object.GetComponent<sf::physics::BoxCollider2D>();
  if (!box || !box->IsSwitchedOn()) return false;
  const sf::Vec3 p = object.GetTransform().Position();
  // An object turned by exactly 180 degrees faces the other way, so its collider offset flips in
  // x: at x = 5 with an offset of 0.3 the centre is 4.7, not 5.3.
  const float mirror = object.GetTransform().LocalYaw() == 180.0f ? -1.0f : 1.0f;
  out.centre = {p.x + box->Offset().x * mirror, p.y + box->Offset().y};
  out.half = {box->Size().x * 0.5f, box->Size().y * 0.5f};
  return true;
}

bool LookAtHero(sf::World& world, View& view) {
  Hero& hero = view.hero;
  // Clears last frame's hero first, so an early return leaves no old pointers or speeds behind.
  hero = Hero{};
  view.foodLifetime = FoodSpawner::kFoodLifetime;
  hero.runSpeed = Player::kRunSpeed;
  hero.object = world.Find("Player");
  hero.player = hero.object ? hero.object->GetComponent<Player>() : nullptr;
  if (!hero.player || !BoxOf(*hero.object, hero.box)) return false;
  hero.ground = hero.player->whatIsGround.bits;
  hero.speed = running::Speed(hero.player->isSpeedBoost);
  auto* physics = world.GetSystem<sf::physics::PhysicsSystem>();
  if (auto* body = hero.object->GetComponent<sf::physics::Rigidbody2D>()) {
    hero.velocity = body->Velocity();
    // A jump stops the hero and gives it the jump impulse: it leaves the ground at
    // impulse / mass and rises until gravity has taken that speed.
    const float mass = body->Mass();
    // Without a physics system this is 0, and the test below then leaves the jump figures at zero
    // instead of dividing by it.
    const float gravity = physics ? std::fabs(physics->Gravity().y) * body->GravityScale() : 0.0f;
    if (mass > 0.0f && gravity > 0.0f) {
      const float speed = hero.player->_jumpForce / mass;
      // Height at which gravity has used up the take-off speed, v * v / (2 * g): 10 m/s under 20
      // m/s^2 gives 2.5 m.
      hero.jumpReach = speed * speed / (2.0f * gravity);
      hero.jumpSpeed = speed;
      hero.gravity = gravity;
    }
  }
  if (physics) {
    const sf::Vec2 feet{hero.box.centre.x, hero.box.Bottom()};
    hero.grounded = physics->OverlapCircleAny(feet, kFeetProbe, hero.ground) != nullptr;
  }
  return true;
}

void LookAround(sf::World& world, View& view) {
  view.food.clear();
  view.hazards.clear();
  view.walkers.clear();
  view.floors.clear();
  view.wallLeft = -1e9f;
  view.wallRight = 1e9f;
  view.dragons = false;
  for (const auto& object : world.Objects()) {
    if (!Live(*object)) continue;
    Box wall;
    // The ground mask holds one bit per layer, so layer 3 matches when bit value 8 is set.
    if (((1u << object->Layer()) & view.hero.ground) != 0 && BoxOf(*object, wall)) view.floors.push_back(wall);
    if (object->Name() == "WallLeft" && BoxOf(*object, wall)) view.wallLeft = wall.Right();
    if (object->Name() == "WallRight" && BoxOf(*object, wall)) view.wallRight = wall.Left();
    if (auto* source = object->GetComponent<DragonSpawn>(); source && source->Enabled()) {
      view.dragons = true;
      view.dragonFrom = object->GetTransform().Position().xy();
      view.dragonInterval = source->_interval;
      view.dragonMinY = source->minY;
      view.dragonMaxY = source->maxY;
    }
    if (object->GetComponent<Food>()) view.food.push_back({object->Id(), object->GetTransform().Position().xy()});
    Box box;
    if (object->GetComponent<Enemy>() && BoxOf(*object, box)) view.hazards.push_back(box);
    auto* walker = object->GetComponent<enemyRight>();
    if (!walker || walker->isDead || !BoxOf(*object, box)) continue;
    auto* body = object->GetComponent<sf::physics::Rigidbody2D>();
    // A walker without a rigidbody is taken as standing still and not flying.
    view.walkers.push_back({box, body ? body->Velocity().x : 0.0f,
                            body && body->Type() == sf::physics::BodyType::Kinematic});
  }
}

// With no main camera the edges keep their earlier values; the initial ones are so wide that
// KeepOnScreen drops practically no food or walkers.
void LookAtScreen(sf::World& world, View& view) {
  if (const sf::Camera* camera = sf::Camera::Main(world)) {
    view.screenMin = camera->ViewMin();
    view.screenMax = camera->ViewMax();
  }
}

// Food is judged by its position, with 0.5 to spare at the top: under an upper edge of 5, a piece
// at 5.4 stays and one at 5.6 goes. Nothing is dropped for being below the screen. A walker stays
// while part of its box is within the side edges. Hazards and floors are kept wherever they are.
void KeepOnScreen(View& view) {
  const auto off = [&view](sf::Vec2 at) {
    return at.x < view.screenMin.x || at.x > view.screenMax.x || at.y > view.screenMax.y + 0.5f;
  };
  std::erase_if(view.food, [&off](const FoodPiece& piece) { return off(piece.at); });
  std::erase_if(view.walkers, [&view](const Walker& walker) {
    return walker.box.Right() < view.screenMin.x || walker.box.Left() > view.screenMax.x;
  });
  view.dragons = false;
}

// `floorY` is written only on a hit, so it means nothing after a null result.
const sf::GameObject* FloorBelow(sf::World& world, const View& view, sf::Vec2 at, float range, float& floorY) {
  auto* physics = world.GetSystem<sf::physics::PhysicsSystem>();
  if (!physics) return nullptr;
  const sf::physics::RaycastHit floor = physics->Raycast(at, {0.0f, -1.0f}, range, view.hero.ground);
  if (!floor) return nullptr;
  floorY = floor.point.y;
  return floor.object;
}

}  // namespace game::autopilot

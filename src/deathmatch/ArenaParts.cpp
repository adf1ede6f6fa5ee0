#include "deathmatch/ArenaParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game::arena {

void Effect(sf::Component& owner, sf::TemplateRef fx, sf::Vec3 at, float lifetime) {
  if (!fx) return;
  sf::World& world = owner.GetWorld();
  world.Destroy(world.Instantiate(*fx, at), lifetime);
}

void DropBomb(sf::Component& owner, sf::TemplateRef bomb, const std::array<sf::GameObject*, 5>& points) {
  const int j = sf::random::Range(0, 6);
  if (j == 0 || !bomb) return;
  const sf::GameObject* point = points[static_cast<std::size_t>(j - 1)];
  if (!point) return;
  owner.GetWorld().Instantiate(*bomb, point->GetTransform().Position());
}

sf::Vec2 At(const sf::GameObject* point) { return point ? point->GetTransform().Position().xy() : sf::Vec2{}; }

}  // namespace game::arena

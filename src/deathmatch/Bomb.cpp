/*
 * A contact with an "Enemy" object changes nothing; for others, the bomb's position is read once,
 * FX and Explode are placed there, and the bomb is destroyed last.
 */
#include "deathmatch/Bomb.h"

#include "deathmatch/ArenaParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void Bomb::Describe(sf::TypeBuilder<Bomb>& t) { t.Field("Explode", &Bomb::Explode).Field("FX", &Bomb::FX); }

void Bomb::OnContactBegin(const sf::Contact& contact) {
  if (contact.other->CompareTag("Enemy")) return;
  sf::World& world = GetWorld();
  const sf::Vec3 at = GetTransform().Position();
  Effect(*this, FX, at, 1.5f);
  if (Explode) world.Instantiate(*Explode, at);
  world.Destroy(Object());
}

}  // namespace game

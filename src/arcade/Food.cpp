/*
 * Raises the static count in FoodSpawner on contact with an object tagged Player and destroys its
 * own object.
 */
#include "arcade/Food.h"

#include "arcade/FoodSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void Food::Describe(sf::TypeBuilder<Food>&) {}

void Food::OnContactBegin(const sf::Contact& contact) {
  if (!contact.other->CompareTag("Player")) return;
  ++FoodSpawner::num;
  GetWorld().Destroy(Object());
}

}  // namespace game

/*
 * Sorts whatever enters the trigger by its tag and acts on it once per entry. Damage goes through
 * the TakeDamage of the component found on the object, and an object with the tag but without that
 * component is left alone. Five equals the fighter's default Health.
 */
#include "deathmatch/Water.h"

#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/AchivmentHelper.h"

namespace game {

void Water::Describe(sf::TypeBuilder<Water>&) {}

void Water::OnTriggerEnter(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  if (other.CompareTag("PlayerPvp")) {
    PlayerPvp* fighter = other.GetComponent<PlayerPvp>();
    if (!fighter) return;
    fighter->TakeDamage(5);
    sf::ProgressStore& store = sf::store::Get();
    // Stored without a save of its own: the next save takes it to the disk.
    if (store.GetInt("water", 0) == 0) {
      // A stored 0, which is also the default for an absent key, means the fall is not yet
      // reported; the 1 written next stops later falls from reporting again.
      AchivmentHelper::GetAchivment(AchivmentHelper::achiv6);
      store.SetInt("water", 1);
    }
  } else if (other.CompareTag("EnemyPvp")) {
    if (EnemyPvp* bot = other.GetComponent<EnemyPvp>()) bot->TakeDamage(5);
  } else if (other.CompareTag("Bomb")) {
    GetWorld().Destroy(other);
  }
}

}  // namespace game

#include "deathmatch/StopExplode.h"

#include "deathmatch/ArenaParts.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void StopExplode::Describe(sf::TypeBuilder<StopExplode>& t) { t.Field("sound", &StopExplode::sound); }

void StopExplode::Start() {
  GetWorld().Destroy(Object(), 0.2f);
  Effect(*this, sound, GetTransform().Position(), 1.7f);
}

// The fighter is met under either of its tags: with "Player" alone no bomb, the bot's
// included, could ever reach a fighter tagged "PlayerPvp".
void StopExplode::OnTriggerEnter(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  if (other.CompareTag("Player") || other.CompareTag("PlayerPvp")) {
    if (PlayerPvp* fighter = other.GetComponent<PlayerPvp>()) fighter->TakeDamage(3);
  } else if (other.CompareTag("EnemyPvp")) {
    if (EnemyPvp* bot = other.GetComponent<EnemyPvp>()) bot->TakeDamage(3);
  }
}

}  // namespace game

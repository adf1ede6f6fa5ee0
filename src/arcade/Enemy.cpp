/*
 * Answers contact with an object that is tagged Player and carries a Player component. The static
 * shield flag picks the outcome: when it is clear, the hero loses _damage and is pushed up; when
 * it is set, the hit uses up the flag and costs no health.
 */
#include "arcade/Enemy.h"

#include "arcade/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

void Enemy::Describe(sf::TypeBuilder<Enemy>& t) {
  t.Field("_damage", &Enemy::_damage).Field("_health", &Enemy::_health).Method("takeDamage", &Enemy::takeDamage);
}

void Enemy::OnContactBegin(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  if (!other.CompareTag("Player")) return;
  Player* hero = other.GetComponent<Player>();
  if (!hero) return;
  auto* body = other.GetComponent<sf::physics::Rigidbody2D>();
  if (!Player::isProtectBoost) {
    // Set before the damage, so the cause is in place when this hit proves fatal and RunResults
    // names it.
    hero->hurtBy = "a hazard";
    hero->TakeDamage(_damage);
    if (body) body->AddImpulse(GetTransform().Up() * 7.0f);
  } else {
    Player::isProtectBoost = false;
    hero->Shield();
    if (body) {
      // Both pushes use the hazard's axes, not the hero's, so turning the hazard turns the
      // knock-back.
      body->AddImpulse(GetTransform().Right() * -4.0f);
      body->AddImpulse(GetTransform().Up() * 6.0f);
    }
  }
}

void Enemy::takeDamage(int damage) {
  _health -= damage;
  if (_health <= 0) GetWorld().Destroy(Object(), 3.0f);
}

}  // namespace game

#include "arcade/enemyRight.h"

#include "arcade/Player.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace game {

void enemyRight::Describe(sf::TypeBuilder<enemyRight>& t) {
  t.Field("isDead", &enemyRight::isDead)
      .Field("_damage", &enemyRight::_damage)
      .Field("_speed", &enemyRight::_speed)
      .Field("_destroyProtect", &enemyRight::_destroyProtect);
}

void enemyRight::Start() {
  _rb = Object().GetComponent<sf::physics::Rigidbody2D>();
  _animator = Object().GetComponent<sf::anim::Animator>();
  _as = Object().GetComponent<sf::audio::AudioSource>();
  _speed = sf::random::Range(_speed - 0.5f, _speed + 2.0f);
}

void enemyRight::Update() {
  // Always toward -x in world terms, whatever way the enemy is turned.
  if (!isDead && _rb) _rb->SetVelocity({-_speed, _rb->Velocity().y});
}

void enemyRight::KnockBack(sf::GameObject& target, float right, float up) {
  auto* body = target.GetComponent<sf::physics::Rigidbody2D>();
  if (!body) return;
  body->AddImpulse(GetTransform().Right() * right);
  body->AddImpulse(GetTransform().Up() * up);
}

template <class F>
void enemyRight::ShieldKill(F&& breakShield) {
  if (_animator) _animator->SetBool("deadEnemy", true);
  breakShield();
  if (_as) _as->PlayOneShot(_destroyProtect);
  isDead = true;
  if (_rb) _rb->SetVelocity({0.0f, 0.0f});
  if (auto* box = Object().GetComponent<sf::physics::BoxCollider2D>()) box->SetEnabled(false);
  if (_rb) {
    _rb->SetBodyType(sf::physics::BodyType::Dynamic);
    _rb->SetGravityScale(1.0f);
  }
  GetWorld().Destroy(Object(), 4.0f);
}

void enemyRight::HitHero(sf::GameObject& other) {
  Player* hero = other.GetComponent<Player>();
  if (!hero) return;  // a "Player" tag without the hero's component: no effect at all
  if (!Player::isProtectBoost) {
    // The dragons fly on the walking enemy's code; their templates say which is which.
    hero->hurtBy = Object().Name().find("Dragon") != std::string::npos ? "a dragon" : "a T-Rex";
    hero->TakeDamage(_damage);
    KnockBack(other, -6.0f, 4.0f);
  } else {
    ShieldKill([hero] { hero->Shield(); });
    Player::isProtectBoost = false;
  }
}

void enemyRight::OnContactBegin(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  if (other.CompareTag("Player")) {
    HitHero(other);
  } else if (other.CompareTag("PlayerPvp")) {
    PlayerPvp* fighter = other.GetComponent<PlayerPvp>();
    if (!fighter) return;
    if (!PlayerPvp::ShieldPlayerPvp) {
      fighter->TakeDamage(_damage);
      KnockBack(other, -6.0f, 4.0f);
    } else {
      ShieldKill([fighter] { fighter->ShieldController(); });
    }
  } else if (other.CompareTag("EnemyPvp")) {
    EnemyPvp* bot = other.GetComponent<EnemyPvp>();
    if (!bot) return;
    if (!EnemyPvp::ShieldEnemy) {
      bot->TakeDamage(_damage);
      KnockBack(other, -8.0f, 4.0f);
    } else {
      ShieldKill([bot] { bot->ShieldControllEnemy(); });
    }
  }
}

// A lasting touch reaches only a "Player"-tagged object; in the arena that is the
// fighter's component, so a fighter tagged "PlayerPvp" is hurt once per contact.
void enemyRight::OnContactStay(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  if (!other.CompareTag("Player")) return;
  if (GetWorld().ActiveSceneName() == "Arcade2" && !Player::isProtectBoost) {
    if (PlayerPvp* fighter = other.GetComponent<PlayerPvp>()) {
      fighter->TakeDamage(_damage);
      KnockBack(other, -6.0f, 4.0f);
    }
    return;
  }
  HitHero(other);
}

}  // namespace game

#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

/// A walking enemy: walks toward -x at its own slightly random speed, hurts and
/// knocks back whoever it touches, and dies when it runs into a shield.
class enemyRight : public sf::Component {
  SF_COMPONENT(enemyRight)
  static void Describe(sf::TypeBuilder<enemyRight>& t);

  void Start() override;
  void Update() override;
  void OnContactBegin(const sf::Contact& contact) override;
  void OnContactStay(const sf::Contact& contact) override;

  sf::physics::Rigidbody2D* _rb = nullptr;
  sf::audio::AudioSource* _as = nullptr;
  sf::anim::Animator* _animator = nullptr;
  bool isDead = false;
  int _damage = 1;
  float _speed = 5.0f;
  sf::SoundRef _destroyProtect;

 private:
  /// Pushes the touched body along this enemy's own right and up directions.
  void KnockBack(sf::GameObject& target, float right, float up);
  /// Dies on a shield: `breakShield` takes the touched character's shield down.
  template <class F>
  void ShieldKill(F&& breakShield);
  void HitHero(sf::GameObject& other);
};

}  // namespace game

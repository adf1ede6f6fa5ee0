#pragma once

#include <string>

#include "arcade/Running.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The arcade hero: runs under the joystick, jumps from the jump button (with extra
/// air jumps when the double-jump option is on), picks up food and boosts by touch,
/// takes damage from enemies and loses the level when its health runs out.
class Player : public sf::Component {
  SF_COMPONENT(Player)
  static void Describe(sf::TypeBuilder<Player>& t);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnContactBegin(const sf::Contact& contact) override;
  void OnDisable() override;

  /// Bound to the jump button.
  void Jump();
  /// Called by enemies that touch the hero without a shield.
  void TakeDamage(int damage);
  /// Called by enemies that break the shield: takes the shield visual down.
  void Shield();

  /// Running speeds, m/s (the autopilot reads them too).
  static constexpr float kRunSpeed = running::kRunSpeed;
  static constexpr float kBoostedRunSpeed = running::kBoostedRunSpeed;

  float _jumpForce = 10.0f;
  sf::GameObject* _groundChecker = nullptr;
  float Health = 5.0f;
  sf::Joystick* _joysrick = nullptr;
  float _checkRadius = 0.2f;
  sf::LayerMask whatIsGround;
  sf::Slider* _slider = nullptr;
  sf::GameObject* LosePanel = nullptr;
  sf::GameObject* PlayPanel = nullptr;
  sf::GameObject* BoostSpawner = nullptr;
  sf::SoundRef hit;
  sf::SoundRef pick;
  sf::SoundRef _speedBoost;
  sf::SoundRef _protectBoost;
  bool isDoubleJump = false;
  int extraJumpsValue = 1;
  sf::GameObject* _shield = nullptr;
  sf::TemplateRef _shieldFX = nullptr;
  sf::TemplateRef _speedBoostFX = nullptr;
  sf::TemplateRef _hitFX = nullptr;
  int extraJumps = 0;
  bool isSpeedBoost = false;
  sf::physics::Rigidbody2D* _rb = nullptr;
  sf::audio::AudioSource* _as = nullptr;
  float run = 0.0f;
  sf::anim::Animator* _animator = nullptr;
  bool _grounded = false;
  bool _flip = true;
  bool isDead = false;
  bool once = false;
  /// What hurt the hero last, as the lose panel names it ("a T-Rex", "a dragon",
  /// "a hazard"); empty while nothing has (run time, set by the enemies).
  std::string hurtBy;

  /// The shield is up (kept across levels; enemies read and clear it).
  static bool isProtectBoost;

 private:
  void Flip();
  void Lose();
  sf::Routine _speedBoostI();
};

}  // namespace game

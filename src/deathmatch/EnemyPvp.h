#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

/// The computer's fighter in the arena. A random decision schedule switches it
/// between hunting the player (`Agressive`) and walking to one of three chest points;
/// it jumps at ledges and jump markers, swings at the player within reach, collects
/// the pickups, keeps its own score, and respawns after every death.
class EnemyPvp : public sf::Component {
  SF_COMPONENT(EnemyPvp)
  static void Describe(sf::TypeBuilder<EnemyPvp>& t);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(const sf::Contact& contact) override;
  void OnContactBegin(const sf::Contact& contact) override;
  void OnDisable() override;

  /// One decision: an aggressive period or a chest point (the repeating delayed call).
  void AgrassiveStart();
  /// Picks one of the three chest points.
  void RandomChest();
  /// Called by the respawn: adds a decision schedule unless a decision is in hand.
  void StartAfterDead();
  void Jump();
  void JumpAnyWay();
  /// Swings at the player; rests 0.76 s after each swing.
  void Attack();
  void AttackReset();
  /// Called by the player's attack, bombs, water and walking enemies.
  void TakeDamage(int damage);
  /// Breaks the shield.
  void ShieldControllEnemy();

  float _jumpHeight = 14.0f;
  sf::GameObject* Point1 = nullptr;
  sf::GameObject* Point2 = nullptr;
  sf::GameObject* Point3 = nullptr;
  sf::GameObject* Point4 = nullptr;
  sf::GameObject* Point5 = nullptr;
  sf::GameObject* Player = nullptr;
  sf::TemplateRef _heartFX = nullptr;
  int Health = 5;
  sf::TemplateRef _hitFx = nullptr;
  sf::SoundRef _hitAS;
  sf::SoundRef _speedAS;
  sf::SoundRef _bombSpawnAS;
  sf::SoundRef _helthPickFX;
  sf::SoundRef _protectBoost;
  sf::SoundRef _bombWave;
  sf::GameObject* _groundJump = nullptr;
  float _groundJumpRange = 1.0f;
  sf::LayerMask _whatIsGround;
  float _groundRange = 0.15f;
  sf::GameObject* _groundCheck = nullptr;
  float _durationAgressive = 5.0f;
  float _intervalAgressive = 4.0f;
  sf::GameObject* _chestPoints1 = nullptr;
  sf::GameObject* _chestPoints2 = nullptr;
  sf::GameObject* _chestPoints3 = nullptr;
  sf::TemplateRef Bomb = nullptr;
  float _intervalBomb = 1.0f;
  int Damage = 1;
  sf::LayerMask isPlayer;
  sf::GameObject* _attackPos = nullptr;
  float _attackRange = 1.0f;
  int _countBombs = 0;
  sf::GameObject* _chestPoint = nullptr;
  float run = 0.0f;
  bool _grounded = false;
  bool once = false;
  sf::physics::Rigidbody2D* _rb = nullptr;
  sf::audio::AudioSource* _as = nullptr;
  sf::anim::Animator* _animator = nullptr;
  bool Flip = false;
  bool isDeadEnemy = false;
  bool isSpeedBoost = false;
  bool _attack = true;
  bool Agressive = false;
  float _dragonTimer = 10.0f;
  sf::GameObject* DragonWaveObject = nullptr;
  sf::GameObject* _shieldSprite = nullptr;
  sf::TemplateRef _shieldFX = nullptr;
  float _respawnInterval = 5.0f;
  sf::GameObject* _respawnPoint = nullptr;
  bool onceForDeath = false;
  sf::GameObject* _respawningText = nullptr;
  /// Decision schedules started so far (they are never cancelled).
  int schedules = 0;

  /// The bot's shield is up (kept across matches).
  static bool ShieldEnemy;
  /// The bot's score in the current match.
  static int _scoreCountEnemy;

 private:
  void Schedule();
  void FlipBot();
  void Death();
  sf::Routine AgressiveStyle();
  sf::Routine _respawnAfterDeath();
  sf::Routine _respawningTextChange(int cycle);
  sf::Routine BombSpawn();
  sf::Routine _speedBoostI();
  sf::Routine _dragonWave();

  int textCycle_ = 0;  ///< bumped to stop the running text cycle
};

}  // namespace game

#pragma once

#include "deathmatch/Leagues.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The player's fighter in the arena: runs and jumps under the joystick, strikes the
/// bot with the attack button, collects the five pickups by touch, keeps the match
/// score, and at its first death settles the match (score against the bot's, trophies,
/// league, leaderboard, achievements) and shows the end-of-match panel.
class PlayerPvp : public sf::Component {
  SF_COMPONENT(PlayerPvp)
  static void Describe(sf::TypeBuilder<PlayerPvp>& t);

  void Start() override;
  void FixedUpdate() override;
  void OnContactBegin(const sf::Contact& contact) override;
  void OnDisable() override;

  /// Bound to the attack button: hits every bot in the attack circle, then rests 0.7 s.
  void Attack();
  /// Re-arms the attack (the delayed call of that name).
  void AttackReset();
  /// A jump from the ground; called while the stick is held down.
  void Jump();
  /// Called by the bot, bombs, water and walking enemies.
  void TakeDamage(int damage);
  /// Breaks the shield: the flag goes down, the bubble hides, the break effect plays.
  void ShieldController();

  float _jumpForce = 14.0f;
  sf::GameObject* _groundChecker = nullptr;
  int Health = 5;
  sf::Joystick* _joysrick = nullptr;
  float _checkRadius = 0.15f;
  sf::LayerMask whatIsGround;
  sf::Slider* _slider = nullptr;
  sf::GameObject* LosePanel = nullptr;
  sf::GameObject* PlayPanel = nullptr;
  sf::SoundRef hit;
  sf::SoundRef _speedBoost;
  sf::SoundRef _helthPick;
  sf::SoundRef _protectBoost;
  sf::SoundRef _bombWave;
  sf::GameObject* _attackPos = nullptr;
  float _attackRange = 1.0f;
  sf::LayerMask isEnemy;
  int Damage = 1;
  sf::GameObject* DragonWaveObject = nullptr;
  float _dragonTimer = 10.0f;
  float _intervalBomb = 1.0f;
  sf::GameObject* Point1 = nullptr;
  sf::GameObject* Point2 = nullptr;
  sf::GameObject* Point3 = nullptr;
  sf::GameObject* Point4 = nullptr;
  sf::GameObject* Point5 = nullptr;
  sf::TemplateRef Bomb = nullptr;
  sf::TemplateRef _hitFX = nullptr;
  sf::TemplateRef _heartFX = nullptr;
  int _countBombs = 0;
  bool _attack = true;
  bool isSpeedBoost = false;
  sf::physics::Rigidbody2D* _rb = nullptr;
  sf::audio::AudioSource* _as = nullptr;
  sf::anim::Animator* _animator = nullptr;
  float run = 0.0f;
  bool _grounded = false;
  bool _flip = true;
  int _scoreCount = 0;
  sf::TemplateRef _speedBoostFX = nullptr;
  sf::Label* _scoreText = nullptr;
  sf::GameObject* _shieldSprite = nullptr;
  sf::TemplateRef _shieldFX = nullptr;
  // The end of the match.
  sf::Label* _finalScorePlayer = nullptr;
  sf::Label* _finalScoreEnemy = nullptr;
  sf::Label* _finalResult = nullptr;
  int _scoreToWin = 0;
  sf::Label* _trophyText = nullptr;
  int _trophyToB = leagues::kLeagues[0].threshold;
  int _trophyToG = leagues::kLeagues[1].threshold;
  int _trophyToC = leagues::kLeagues[2].threshold;
  int _trophyToCh = leagues::kLeagues[3].threshold;
  int _trophyToE = leagues::kLeagues[4].threshold;
  int _trophyToEU = leagues::kLeagues[5].threshold;
  sf::SoundRef _soundLose;
  sf::SoundRef _soundWin;

  /// The fighter has died in this match (the bot stops chasing; cleared as the scene goes).
  static bool isDead;
  /// The fighter's shield is up (kept across matches; walking enemies read and clear it).
  static bool ShieldPlayerPvp;

 private:
  void Flip();
  void AddScore(int points);
  void Death();
  void Win();
  void Lose();
  void CountLeague();
  void ReportTrophies();
  sf::Routine BombSpawn();
  sf::Routine _dragonWave();
  sf::Routine _speedBoostI();
};

}  // namespace game

/*
 * Drives the arena bot by keeping the choice of a goal apart from the movement toward it.
 * Repeating decisions set `Agressive` or `_chestPoint`, each physics step turns these into a
 * horizontal velocity and a facing, and each frame looks for ledges and for a player within reach.
 * Damage leads through `TakeDamage` to `Death`, then to a timed respawn that may add another
 * decision schedule. The shield and the score are static, so `PlayerPvp` and the score text read
 * the score without holding a bot.
 */
#include "deathmatch/EnemyPvp.h"

#include <cmath>

#include "arcade/Running.h"
#include "deathmatch/ArenaParts.h"
#include "deathmatch/Deathmatch.h"
#include "deathmatch/PlayerPvp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Widgets.h"

namespace game {

bool EnemyPvp::ShieldEnemy = false;
int EnemyPvp::_scoreCountEnemy = 0;

void EnemyPvp::Describe(sf::TypeBuilder<EnemyPvp>& t) {
  t.Field("_jumpHeight", &EnemyPvp::_jumpHeight)
      .Field("Point1", &EnemyPvp::Point1)
      .Field("Point2", &EnemyPvp::Point2)
      .Field("Point3", &EnemyPvp::Point3)
      .Field("Point4", &EnemyPvp::Point4)
      .Field("Point5", &EnemyPvp::Point5)
      .Field("Player", &EnemyPvp::Player)
      .Field("_heartFX", &EnemyPvp::_heartFX)
      .Field("Health", &EnemyPvp::Health)
      .Field("_hitFx", &EnemyPvp::_hitFx)
      .Field("_hitAS", &EnemyPvp::_hitAS)
      .Field("_speedAS", &EnemyPvp::_speedAS)
      .Field("_bombSpawnAS", &EnemyPvp::_bombSpawnAS)
      .Field("_helthPickFX", &EnemyPvp::_helthPickFX)
      .Field("_protectBoost", &EnemyPvp::_protectBoost)
      .Field("_bombWave", &EnemyPvp::_bombWave)
      .Field("_groundJump", &EnemyPvp::_groundJump)
      .Field("_groundJumpRange", &EnemyPvp::_groundJumpRange)
      .Field("_whatIsGround", &EnemyPvp::_whatIsGround)
      .Field("_groundRange", &EnemyPvp::_groundRange)
      .Field("_groundCheck", &EnemyPvp::_groundCheck)
      .Field("_durationAgressive", &EnemyPvp::_durationAgressive).Check(sf::checks::AtLeast(0))
      .Field("_intervalAgressive", &EnemyPvp::_intervalAgressive).Check(sf::checks::Positive())
      .Field("_chestPoints1", &EnemyPvp::_chestPoints1)
      .Field("_chestPoints2", &EnemyPvp::_chestPoints2)
      .Field("_chestPoints3", &EnemyPvp::_chestPoints3)
      .Field("Bomb", &EnemyPvp::Bomb)
      .Field("_intervalBomb", &EnemyPvp::_intervalBomb).Check(sf::checks::Positive())
      .Field("Damage", &EnemyPvp::Damage)
      .Field("isPlayer", &EnemyPvp::isPlayer)
      .Field("_attackPos", &EnemyPvp::_attackPos)
      .Field("_attackRange", &EnemyPvp::_attackRange)
      .Field("_countBombs", &EnemyPvp::_countBombs).Check(sf::checks::AtLeast(0))
      .Field("_chestPoint", &EnemyPvp::_chestPoint)
      .Field("run", &EnemyPvp::run)
      .Field("_grounded", &EnemyPvp::_grounded)
      .Field("once", &EnemyPvp::once)
      .Field("Flip", &EnemyPvp::Flip)
      .Field("isDeadEnemy", &EnemyPvp::isDeadEnemy)
      .Field("isSpeedBoost", &EnemyPvp::isSpeedBoost)
      .Field("_attack", &EnemyPvp::_attack)
      .Field("Agressive", &EnemyPvp::Agressive)
      .Field("_dragonTimer", &EnemyPvp::_dragonTimer).Check(sf::checks::AtLeast(0))
      .Field("DragonWaveObject", &EnemyPvp::DragonWaveObject)
      .Field("_shieldSprite", &EnemyPvp::_shieldSprite)
      .Field("_shieldFX", &EnemyPvp::_shieldFX)
      .Field("_respawnInterval", &EnemyPvp::_respawnInterval).Check(sf::checks::AtLeast(0))
      .Field("_respawnPoint", &EnemyPvp::_respawnPoint)
      .Field("onceForDeath", &EnemyPvp::onceForDeath)
      .Field("_respawningText", &EnemyPvp::_respawningText)
      .Field("schedules", &EnemyPvp::schedules)
      .Method("AgrassiveStart", &EnemyPvp::AgrassiveStart)
      .Method("RandomChest", &EnemyPvp::RandomChest)
      .Method("StartAfterDead", &EnemyPvp::StartAfterDead)
      .Method("Jump", &EnemyPvp::Jump)
      .Method("JumpAnyWay", &EnemyPvp::JumpAnyWay)
      .Method("Attack", &EnemyPvp::Attack)
      .Method("AttackReset", &EnemyPvp::AttackReset)
      .Method("TakeDamage", &EnemyPvp::TakeDamage)
      .Method("ShieldControllEnemy", &EnemyPvp::ShieldControllEnemy);
}

void EnemyPvp::Start() {
  // The score begins at 150 in hard mode and at 50 otherwise, which is a lead the player has to
  // make up.
  _scoreCountEnemy = Deathmatch::DifficultPvpHard ? 150 : 50;
  _as = Object().GetComponent<sf::audio::AudioSource>();
  _animator = Object().GetComponent<sf::anim::Animator>();
  _rb = Object().GetComponent<sf::physics::Rigidbody2D>();
  if (!once) Schedule();
}

// A new decision schedule: first decision at once, then at a period drawn once for it.
void EnemyPvp::Schedule() {
  // With the default interval of 4.0 the period falls between 2.5 and 5.5 s.
  const float period = sf::random::Range(_intervalAgressive - 1.5f, _intervalAgressive + 1.5f);
  // The calls repeat until the component goes, so a schedule added after a respawn runs beside the
  // earlier ones and decisions come more often.
  InvokeRepeating(&EnemyPvp::AgrassiveStart, 0.0f, period);
  ++schedules;
}

void EnemyPvp::AgrassiveStart() {
  // `once` marks a decision in hand. A chest decision clears it again within this call, while a
  // hunt holds it until the routine ends.
  once = true;
  // The integer range leaves out its upper bound, so the draw is 0 or 1 and both choices are
  // equally likely.
  if (sf::random::Range(0, 2) == 0) {
    // With the defaults a hunt lasts 5 to 7 s but decisions come every 2.5 to 5.5 s, so one can
    // arrive during a hunt. A chest decision then ends the hunt at once, and a second hunt can be
    // cut short when the first routine finishes.
    StartRoutine(AgressiveStyle());
  } else {
    RandomChest();
    Agressive = false;
  }
}

// Its end clears `Agressive` and `once` whatever has happened since it began.
sf::Routine EnemyPvp::AgressiveStyle() {
  Agressive = true;
  co_await sf::Wait{sf::random::Range(_durationAgressive, _durationAgressive + 2.0f)};
  Agressive = false;
  once = false;
}

void EnemyPvp::RandomChest() {
  sf::GameObject* const points[] = {_chestPoints1, _chestPoints2, _chestPoints3};
  // The same point may be drawn twice running. An unset point leaves `_chestPoint` null, which
  // makes the bot stand still outside a hunt.
  _chestPoint = points[sf::random::Range(0, 3)];
  once = false;
}

void EnemyPvp::StartAfterDead() {
  // A respawn during a hunt finds `once` still set and adds nothing; the schedules already running
  // carry on.
  if (!once) Schedule();
}

void EnemyPvp::FixedUpdate() {
  // Probed before the death test, so `_grounded` stays current while the bot lies dead. Without a
  // check object it keeps its last value.
  if (_groundCheck) _grounded = running::OnGround(GetWorld(), *_groundCheck, _groundRange, _whatIsGround.bits);
  if (isDeadEnemy) return;
  const float px = arena::At(Player).x;
  const float bx = GetTransform().Position().x;
  const float s = running::Speed(isSpeedBoost);
  // If the player dies while `Agressive` is set, neither the hunting nor the chest branches match
  // and the bot stands. The 1 m margin works like this: a bot at x = 2 stands for a player at 3.0
  // and walks for one at 3.1.
  const bool hunting = Agressive && !PlayerPvp::isDead;
  // Every comparison is strict: within 1 m along x the bot stands.
  if (hunting && px > bx + 1.0f) {
    Flip = false;
    run = s;
    FlipBot();
    if (_animator) _animator->SetBool("isRunning", true);
  } else if (hunting && px < bx - 1.0f) {
    Flip = true;
    run = -s;
    FlipBot();
    if (_animator) _animator->SetBool("isRunning", true);
  } else if (!Agressive && _chestPoint && arena::At(_chestPoint).x > bx + 1.0f) {
    Flip = false;
    run = s;
    if (_animator) _animator->SetBool("isRunning", true);
    FlipBot();
  } else if (!Agressive && _chestPoint && arena::At(_chestPoint).x < bx - 1.0f) {
    Flip = true;
    run = -s;
    if (_animator) _animator->SetBool("isRunning", true);
    FlipBot();
  } else {
    // Also a bot with no chest point chosen yet: it waits where it is.
    run = 0.0f;
    if (_animator) _animator->SetBool("isRunning", false);
  }
  // Only x is replaced; keeping y lets falls and jumps run their course.
  if (_rb) _rb->SetVelocity({run, _rb->Velocity().y});
  // Applied on standing steps too, where `Flip` still holds the last direction walked.
  FlipBot();
}

// The bot's art faces -x: it is turned while moving toward +x.
void EnemyPvp::FlipBot() { GetTransform().SetLocalYaw(Flip ? 0.0f : 180.0f); }

void EnemyPvp::Update() {
  if (_groundJump) {
    auto* physics = GetWorld().GetSystem<sf::physics::PhysicsSystem>();
    // A ray straight down from the probe that hits nothing means there is no floor there, so the
    // bot jumps. In mid-air the ray may keep missing, but `Jump` refuses until the bot is grounded
    // again.
    if (physics && !physics->Raycast(arena::At(_groundJump), {0.0f, -1.0f}, _groundJumpRange)) Jump();
  }
  // Reach is measured in a straight line, not along x alone, and does not depend on `Agressive`: a
  // bot on its way to a chest also swings at a player closer than 1 m. `Attack` limits the rate
  // itself, so calling it each frame is fine.
  if (Player && !isDeadEnemy) {
    const sf::Vec2 me = GetTransform().Position().xy();
    const sf::Vec2 them = arena::At(Player);
    if (std::hypot(them.x - me.x, them.y - me.y) < 1.0f) Attack();
  }
}

void EnemyPvp::Jump() {
  if (!_grounded) return;
  JumpAnyWay();
}

// Skips the ground test, so a jump marker can launch the bot in mid-air too.
void EnemyPvp::JumpAnyWay() {
  if (isDeadEnemy || !_rb) return;
  // Clearing the velocity before the impulse keeps a fall or an earlier jump from changing the
  // height. The next `FixedUpdate` restores the horizontal speed.
  _rb->SetVelocity({0.0f, 0.0f});
  if (_animator) _animator->SetTrigger("Jump");
  _rb->AddImpulse(GetTransform().Up() * _jumpHeight);
}

void EnemyPvp::OnTriggerEnter(const sf::Contact& contact) {
  // Walking enemies get a jump only from the ground, while "JumpEnemy" markers force one.
  if (contact.other->CompareTag("Enemy")) Jump();
  else if (contact.other->CompareTag("JumpEnemy")) JumpAnyWay();
}

void EnemyPvp::Attack() {
  if (!_attack) return;
  // Disarmed before the search, so a swing that hits nothing costs the same 0.76 s rest as one
  // that lands.
  _attack = false;
  if (_animator) _animator->SetTrigger("Attack");
  if (auto* physics = GetWorld().GetSystem<sf::physics::PhysicsSystem>()) {
    for (sf::physics::Collider2D* found : physics->OverlapCircle(arena::At(_attackPos), _attackRange, isPlayer.bits)) {
      PlayerPvp* fighter = found->Object().GetComponent<PlayerPvp>();
      if (!fighter) continue;
      fighter->TakeDamage(Damage);
      // Added after the damage, and also when a shield took the blow. A killing blow runs
      // `PlayerPvp::Death` inside `TakeDamage`, so the final result is worked out before these 220
      // points are counted.
      _scoreCountEnemy += 220;
    }
  }
  Invoke(&EnemyPvp::AttackReset, 0.76f);
}

void EnemyPvp::AttackReset() { _attack = true; }

void EnemyPvp::TakeDamage(int damage) {
  // A hit turns a chest walk into a hunt without starting the timed routine. It lasts until a
  // chest decision or the end of some hunt routine clears the flag.
  if (!Agressive) Agressive = true;
  // A raised shield takes the whole hit whatever its damage, and `Health` stays as it was.
  if (ShieldEnemy) ShieldControllEnemy();
  else arena::Wound(*this, Health, damage, _hitFx);
  if (_as) _as->PlayOneShot(_hitAS);
  if (Health <= 0) Death();
}

void EnemyPvp::ShieldControllEnemy() { arena::BreakShield(*this, ShieldEnemy, _shieldSprite, _shieldFX); }

void EnemyPvp::Death() {
  // `FixedUpdate` stops writing the velocity once the bot is dead, so the run has to be stopped
  // here.
  if (_rb) _rb->SetVelocity({0.0f, 0.0f});
  if (_animator) _animator->SetBool("Death", true);
  isDeadEnemy = true;
  // A dead bot can be hit again and come back here with `Health` still at or below 0; the flag
  // keeps a second respawn from starting beside the first.
  if (!onceForDeath) StartRoutine(_respawnAfterDeath());
}

sf::Routine EnemyPvp::_respawnAfterDeath() {
  if (_respawningText) _respawningText->SetActive(true);
  // The text loop gets the new cycle number and runs while it matches. On a first death it gets 1;
  // the increment after the wait makes the counter 2, and the loop ends when it next wakes.
  StartRoutine(_respawningTextChange(++textCycle_));
  onceForDeath = true;
  co_await sf::Wait{_respawnInterval};
  // Always 5, even if the scene gave the bot another starting health.
  Health = 5;
  if (_respawningText) _respawningText->SetActive(false);
  ++textCycle_;
  onceForDeath = false;
  if (_animator) _animator->SetBool("Death", false);
  if (_respawnPoint) GetTransform().SetPosition(_respawnPoint->GetTransform().Position());
  isDeadEnemy = false;
  // Comes last, so a new schedule starts with the bot alive and in place.
  StartAfterDead();
}

sf::Routine EnemyPvp::_respawningTextChange(int cycle) {
  static const char* const kTexts[] = {"ENEMY RESPAWNING", "ENEMY RESPAWNING.", "ENEMY RESPAWNING..",
                                       "ENEMY RESPAWNING...", "ENEMY RESPAWNING...."};
  sf::Label* label = nullptr;
  if (_respawningText) {
    // The label may sit on the object itself or on a direct child; the first one found is used.
    // Without one the loop still runs, writing nothing, until its cycle ends.
    label = _respawningText->GetComponent<sf::Label>();
    for (sf::GameObject* child : _respawningText->Children())
      if (!label) label = child->GetComponent<sf::Label>();
  }
  // The step goes 0 to 4 and wraps to 0, one text a second, so the default 5 s respawn shows each
  // text about once.
  for (int step = 0; cycle == textCycle_; step = (step + 1) % 5) {
    if (label) label->text = kTexts[step];
    co_await sf::Wait{1.0f};
  }
}

void EnemyPvp::OnContactBegin(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  sf::World& world = GetWorld();
  // A pickup is worth less to the bot than to the player (a shield gives 100 against 130), except
  // "BombWave", which gives 45 to both. Contacts with other tags do nothing.
  if (other.CompareTag("Protect")) {
    _scoreCountEnemy += 100;
    arena::RaiseShield(ShieldEnemy, _shieldSprite);
    if (_as) _as->PlayOneShot(_protectBoost);
    world.Destroy(other);
  } else if (other.CompareTag("DargonWave")) {
    _scoreCountEnemy += 95;
    if (_as) _as->PlayOneShot(_bombWave);
    world.Destroy(other);
    StartRoutine(_dragonWave());
  } else if (other.CompareTag("Speed")) {
    _scoreCountEnemy += 40;
    if (_as) _as->PlayOneShot(_speedAS);
    world.Destroy(other);
    StartRoutine(_speedBoostI());
  } else if (other.CompareTag("BombWave")) {
    _scoreCountEnemy += 45;
    world.Destroy(other);
    StartRoutine(BombSpawn());
    if (_as) _as->PlayOneShot(_bombSpawnAS);
  } else if (other.CompareTag("Health")) {
    _scoreCountEnemy += 75;
    Effect(*this, _heartFX, GetTransform().Position(), 3.0f);
    world.Destroy(other);
    if (_as) _as->PlayOneShot(_helthPickFX);
    Health = arena::Healed(Health);
  }
}

// Works on the flag that `FixedUpdate` passes to `running::Speed`, so the boost acts from the next
// physics step.
sf::Routine EnemyPvp::_speedBoostI() { return arena::SpeedBoost(isSpeedBoost); }

sf::Routine EnemyPvp::_dragonWave() { return arena::DragonWave(DragonWaveObject, _dragonTimer); }

sf::Routine EnemyPvp::BombSpawn() {
  // The scoring lambda captures nothing because the bot's score is static.
  return arena::BombStep(*this, Bomb, {Point1, Point2, Point3, Point4, Point5}, _countBombs, _intervalBomb,
                         {0.2f, 0.5f}, [] { _scoreCountEnemy += 250; });
}

// The static score outlives this bot; the 100 stands only until the next `Start` sets 50 or 150.
void EnemyPvp::OnDisable() { _scoreCountEnemy = 100; }

}  // namespace game

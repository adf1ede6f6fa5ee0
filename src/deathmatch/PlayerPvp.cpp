/*
 * Turns the joystick into movement, resolves the fighter's attacks and pickups, and settles the
 * match when the fighter dies. Death is the only end of a match here, and it can be a win: `Death`
 * compares both scores and calls `Win` or `Lose`, which change the stored trophies before
 * reporting them and working out the league from them. The static `isDead` stops the controls and
 * tells the bot to stop hunting.
 */
#include "deathmatch/PlayerPvp.h"

#include <string>

#include "arcade/Running.h"
#include "deathmatch/ArenaParts.h"
#include "deathmatch/EnemyPvp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"
#include "shell/AchivmentHelper.h"
#include "shell/ShowAddSimple.h"
#include "shell/Wallet.h"

namespace game {

bool PlayerPvp::isDead = false;
bool PlayerPvp::ShieldPlayerPvp = false;

void PlayerPvp::Describe(sf::TypeBuilder<PlayerPvp>& t) {
  t.Field("_jumpForce", &PlayerPvp::_jumpForce)
      .Field("_groundChecker", &PlayerPvp::_groundChecker)
      .Field("Health", &PlayerPvp::Health)
      .Field("_joysrick", &PlayerPvp::_joysrick)
      .Field("_checkRadius", &PlayerPvp::_checkRadius)
      .Field("whatIsGround", &PlayerPvp::whatIsGround)
      .Field("_slider", &PlayerPvp::_slider)
      .Field("LosePanel", &PlayerPvp::LosePanel)
      .Field("PlayPanel", &PlayerPvp::PlayPanel)
      .Field("hit", &PlayerPvp::hit)
      .Field("_speedBoost", &PlayerPvp::_speedBoost)
      .Field("_helthPick", &PlayerPvp::_helthPick)
      .Field("_protectBoost", &PlayerPvp::_protectBoost)
      .Field("_bombWave", &PlayerPvp::_bombWave)
      .Field("_attackPos", &PlayerPvp::_attackPos)
      .Field("_attackRange", &PlayerPvp::_attackRange)
      .Field("isEnemy", &PlayerPvp::isEnemy)
      .Field("Damage", &PlayerPvp::Damage)
      .Field("DragonWaveObject", &PlayerPvp::DragonWaveObject)
      .Field("_dragonTimer", &PlayerPvp::_dragonTimer).Check(sf::checks::AtLeast(0))
      .Field("_intervalBomb", &PlayerPvp::_intervalBomb).Check(sf::checks::Positive())
      .Field("Point1", &PlayerPvp::Point1)
      .Field("Point2", &PlayerPvp::Point2)
      .Field("Point3", &PlayerPvp::Point3)
      .Field("Point4", &PlayerPvp::Point4)
      .Field("Point5", &PlayerPvp::Point5)
      .Field("Bomb", &PlayerPvp::Bomb)
      .Field("_hitFX", &PlayerPvp::_hitFX)
      .Field("_heartFX", &PlayerPvp::_heartFX)
      .Field("_countBombs", &PlayerPvp::_countBombs).Check(sf::checks::AtLeast(0))
      .Field("_attack", &PlayerPvp::_attack)
      .Field("isSpeedBoost", &PlayerPvp::isSpeedBoost)
      .Field("run", &PlayerPvp::run)
      .Field("_grounded", &PlayerPvp::_grounded)
      .Field("_flip", &PlayerPvp::_flip)
      .Field("_scoreCount", &PlayerPvp::_scoreCount)
      .Field("_speedBoostFX", &PlayerPvp::_speedBoostFX)
      .Field("_scoreText", &PlayerPvp::_scoreText)
      .Field("_shieldSprite", &PlayerPvp::_shieldSprite)
      .Field("_shieldFX", &PlayerPvp::_shieldFX)
      .Field("_finalScorePlayer", &PlayerPvp::_finalScorePlayer)
      .Field("_finalScoreEnemy", &PlayerPvp::_finalScoreEnemy)
      .Field("_finalResult", &PlayerPvp::_finalResult)
      .Field("_scoreToWin", &PlayerPvp::_scoreToWin)
      .Field("_trophyText", &PlayerPvp::_trophyText)
      .Field("_trophyToB", &PlayerPvp::_trophyToB)
      .Field("_trophyToG", &PlayerPvp::_trophyToG)
      .Field("_trophyToC", &PlayerPvp::_trophyToC)
      .Field("_trophyToCh", &PlayerPvp::_trophyToCh)
      .Field("_trophyToE", &PlayerPvp::_trophyToE)
      .Field("_trophyToEU", &PlayerPvp::_trophyToEU)
      .Field("_soundLose", &PlayerPvp::_soundLose)
      .Field("_soundWin", &PlayerPvp::_soundWin)
      .Method("Attack", &PlayerPvp::Attack)
      .Method("AttackReset", &PlayerPvp::AttackReset)
      .Method("Jump", &PlayerPvp::Jump)
      .Method("TakeDamage", &PlayerPvp::TakeDamage)
      .Method("ShieldController", &PlayerPvp::ShieldController);
}

void PlayerPvp::Start() {
  if (_scoreText) _scoreText->text = std::to_string(_scoreCount);
  // The bar starts at 5 and follows `Health` from the first hit or healing pickup on.
  if (_slider) _slider->value = 5.0f;
  _animator = Object().GetComponent<sf::anim::Animator>();
  _as = Object().GetComponent<sf::audio::AudioSource>();
  _rb = Object().GetComponent<sf::physics::Rigidbody2D>();
}

void PlayerPvp::FixedUpdate() {
  // Runs before the death test, so the ground state stays current for a dead fighter as well.
  if (_groundChecker) _grounded = running::OnGround(GetWorld(), *_groundChecker, _checkRadius, whatIsGround.bits);
  if (isDead) return;
  const float v = _joysrick ? _joysrick->Vertical() : 0.0f;
  // Pushing the stick up gives negative values. Holding it up jumps again on each landing, since
  // `Jump` ignores calls made in the air.
  if (v <= -0.7f) Jump();
  const float h = _joysrick ? _joysrick->Horizontal() : 0.0f;
  const int way = running::StickWay(h);
  run = static_cast<float>(way) * running::Speed(isSpeedBoost);
  // A centred stick leaves `_flip` alone, so the fighter keeps facing the way it last ran.
  if (way != 0) {
    _flip = way > 0;
    Flip();
  }
  if (_animator) _animator->SetBool("isRunning", way != 0);
  // Written after the jump, which zeroed the velocity: this gives back the run in the same step
  // and leaves y untouched.
  if (_rb) _rb->SetVelocity({run, _rb->Velocity().y});
}

// True means facing +x here, the reverse of the bot's `Flip`, because the two drawings face
// opposite ways at yaw 0.
void PlayerPvp::Flip() { GetTransform().SetLocalYaw(_flip ? 0.0f : 180.0f); }

void PlayerPvp::Jump() {
  if (!_grounded || isDead || !_rb) return;
  // A leftover vertical speed would add to the impulse or eat into it, so it is cleared first.
  _rb->SetVelocity({0.0f, 0.0f});
  if (_animator) _animator->SetTrigger("Jump");
  _rb->AddImpulse(GetTransform().Up() * _jumpForce);
}

// Points gained in play go through here, which keeps the score text in step with the count.
void PlayerPvp::AddScore(int points) {
  _scoreCount += points;
  if (_scoreText) _scoreText->text = std::to_string(_scoreCount);
}

void PlayerPvp::Attack() {
  if (!_attack) return;
  // A miss disarms the fighter too. The rest of 0.7 s is slightly shorter than the bot's 0.76 s.
  _attack = false;
  if (_animator) _animator->SetTrigger("Attack");
  if (auto* physics = GetWorld().GetSystem<sf::physics::PhysicsSystem>()) {
    for (sf::physics::Collider2D* found : physics->OverlapCircle(arena::At(_attackPos), _attackRange, isEnemy.bits)) {
      EnemyPvp* bot = found->Object().GetComponent<EnemyPvp>();
      if (!bot) continue;
      // A killing blow sets `isDeadEnemy` before this call returns, which the score test below
      // relies on. Hitting a bot that is already down earns nothing either.
      bot->TakeDamage(Damage);
      // A hit that kills scores nothing: the bot is already dead when it is looked at.
      if (!bot->isDeadEnemy) AddScore(235);
    }
  }
  Invoke(&PlayerPvp::AttackReset, 0.7f);
}

void PlayerPvp::AttackReset() { _attack = true; }

void PlayerPvp::TakeDamage(int damage) {
  // The hit sound is left out while the source is playing, so quick blows don't pile up sounds.
  if (_as && !_as->IsPlaying()) _as->PlayOneShot(hit);
  if (ShieldPlayerPvp) ShieldController();
  else arena::Wound(*this, Health, damage, _hitFX);
  if (_animator) _animator->SetTrigger("Hit");
  if (_slider) _slider->value = static_cast<float>(Health);
  // `isDead` keeps later hits from settling the match, and changing the trophies, a second time.
  if (Health <= 0 && !isDead) {
    Death();
    if (_slider) _slider->value = 0.0f;
    if (_animator) _animator->SetBool("isDead", true);
    // Set after `Death` has filled in the result, so code that waits for `isDead`, such as the
    // autopilot reading the result colour, finds the outcome there.
    isDead = true;
  }
}

void PlayerPvp::ShieldController() { arena::BreakShield(*this, ShieldPlayerPvp, _shieldSprite, _shieldFX); }

void PlayerPvp::OnContactBegin(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  sf::World& world = GetWorld();
  if (other.CompareTag("DargonWave")) {
    AddScore(115);
    if (_as) _as->PlayOneShot(_bombWave);
    world.Destroy(other);
    StartRoutine(_dragonWave());
  } else if (other.CompareTag("Speed")) {
    Effect(*this, _speedBoostFX, GetTransform().Position(), 4.0f);
    AddScore(50);
    if (_as) _as->PlayOneShot(_speedBoost);
    world.Destroy(other);
    StartRoutine(_speedBoostI());
  } else if (other.CompareTag("Protect")) {
    arena::RaiseShield(ShieldPlayerPvp, _shieldSprite);
    AddScore(130);
    if (_as) _as->PlayOneShot(_protectBoost);
    world.Destroy(other);
  } else if (other.CompareTag("Health")) {
    AddScore(85);
    Effect(*this, _heartFX, GetTransform().Position(), 3.0f);
    world.Destroy(other);
    if (_as) _as->PlayOneShot(_helthPick);
    Health = arena::Healed(Health);
    // The bar has no link to `Health`, so each change has to be copied to it.
    if (_slider) _slider->value = static_cast<float>(Health);
  } else if (other.CompareTag("BombWave")) {
    AddScore(45);
    world.Destroy(other);
    StartRoutine(BombSpawn());
    if (_as) _as->PlayOneShot(_bombWave);
  }
}

// The flag is read at each physics step, so the speed changes without a restart of the run.
sf::Routine PlayerPvp::_speedBoostI() { return arena::SpeedBoost(isSpeedBoost); }

// The fighter's wave scores at its start and again at its end.
sf::Routine PlayerPvp::_dragonWave() {
  return arena::DragonWave(DragonWaveObject, _dragonTimer, [this] { AddScore(100); });
}

sf::Routine PlayerPvp::BombSpawn() {
  // The lambda captures `this` because this score belongs to the fighter and its text must follow;
  // the bot's step gives 250 where this one gives 300.
  return arena::BombStep(*this, Bomb, {Point1, Point2, Point3, Point4, Point5}, _countBombs, _intervalBomb,
                         {0.5f, 0.2f}, [this] { AddScore(300); });
}

// ---- The end of the match --------------------------------------------------------

void PlayerPvp::Death() {
  sf::ProgressStore& store = sf::store::Get();
  // "Add" counts arcade losses and match ends alike; the seventh asks for an advert.
  store.SetInt("Add", SaturatingAdd(store.GetInt("Add", 0), 1));
  store.Save();
  // A stored 6 becomes 7 above, passes this test and goes back to 0, so the next advert is again
  // seven counts away.
  if (store.GetInt("Add", 0) > 6) {
    ShowAddSimple::ShowAdd();
    store.SetInt("Add", 0);
    store.Save();
  }
  store.Save();
  const int player = _scoreCount;
  const int enemy = EnemyPvp::_scoreCountEnemy;
  // Widened before subtracting, so scores far apart with opposite signs can't overflow an int.
  const long long difference = static_cast<long long>(player) - enemy;
  if (_finalScorePlayer) _finalScorePlayer->text = std::to_string(player);
  if (_finalScoreEnemy) _finalScoreEnemy->text = std::to_string(enemy);
  if (_finalResult) _finalResult->text = std::to_string(difference);
  // The lead must exceed `_scoreToWin`: with 100 set there, a lead of 100 loses and 101 wins.
  if (difference > _scoreToWin) {
    if (_finalResult) _finalResult->colour = sf::Color{0, 1, 0, 1};
    Win();
  } else {
    if (_finalResult) _finalResult->colour = sf::Color{1, 0, 0, 1};
    Lose();
  }
  // The panels change places after the texts are filled. `LosePanel` is the end panel for wins as
  // well.
  if (PlayPanel) PlayPanel->SetActive(false);
  if (LosePanel) LosePanel->SetActive(true);
}

void PlayerPvp::Win() {
  sf::ProgressStore& store = sf::store::Get();
  // The stored flag grants the achievement on the first win only.
  if (store.GetInt("firstPwin", 0) == 0) {
    AchivmentHelper::GetAchivment(AchivmentHelper::achiv3);
    store.SetInt("firstPwin", 1);
  }
  if (_as) _as->PlayOneShot(_soundWin);
  // The upper bound is left out, so a win brings 27 to 32 trophies.
  const int n = sf::random::Range(27, 33);
  if (_trophyText) _trophyText->text = "+" + std::to_string(n);
  // Has to come before the two calls below, as both read the new total from the store.
  AddToBalance("Trophy", n);
  ReportTrophies();
  CountLeague();
  store.Save();
}

void PlayerPvp::Lose() {
  sf::ProgressStore& store = sf::store::Get();
  if (_as) _as->PlayOneShot(_soundLose);
  // Draws 25 to 29, so a loss costs a little less than a win brings.
  const int n = sf::random::Range(25, 30);
  // The text shows the drawn number even when the floor at 0 takes fewer.
  if (_trophyText) _trophyText->text = "-" + std::to_string(n);
  // With 12 trophies and a draw of 27 the store briefly holds -15, and the next line raises it to
  // 0. The text still says -27.
  store.SetInt("Trophy", SaturatingAdd(store.GetInt("Trophy", 0), -n));
  if (store.GetInt("Trophy", 0) <= 0) store.SetInt("Trophy", 0);
  ReportTrophies();
  // Run after a loss too, so a player who drops under a threshold moves down a league.
  CountLeague();
  store.Save();
}

void PlayerPvp::ReportTrophies() {
  // The leaderboard gets the whole balance, not this match's gain or loss, so the store must
  // already be up to date.
  const std::int64_t trophies = sf::store::Get().GetInt("Trophy", 0);
  sf::services::Games().ReportScore(trophies, AchivmentHelper::leaderboard,
                                    [](bool) { sf::log::Info("LeaderBoard Upgrade"); });
}

// Six tests in a row, each passing one writing its league: the last that passes
// decides, and below the first threshold "League" is left as it was.
void PlayerPvp::CountLeague() {
  sf::ProgressStore& store = sf::store::Get();
  const int thresholds[] = {_trophyToB, _trophyToG, _trophyToC, _trophyToCh, _trophyToE, _trophyToEU};
  // With the thresholds of `kLeagues`, 320 trophies pass 0, 150 and 300, so "League" is written as
  // 0, 1 and then 2, and stays at 2. The loop goes on after a failed test, so it doesn't rely on
  // the fields being in rising order.
  for (int league = 0; league < 6; ++league) {
    if (store.GetInt("Trophy", 0) < thresholds[league]) continue;
    store.SetInt("League", league);
    // The top league unlocks its achievement once; the flag is saved straight away, and later
    // visits skip this.
    if (league == leagues::kTopLeague && store.GetInt("firstCh", 0) == 0) {
      AchivmentHelper::GetAchivment(AchivmentHelper::achiv5);
      store.SetInt("firstCh", 1);
      store.Save();
    }
  }
}

void PlayerPvp::OnDisable() {
  _countBombs = 0;
  _scoreCount = 0;
  // Being static, the flag would otherwise outlive this fighter and leave the next one unable to
  // move and its bot unwilling to hunt.
  isDead = false;
}

}  // namespace game

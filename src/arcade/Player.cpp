/*
 * Drives the hero from the stick, the jump button and contacts. FixedUpdate tests the ground, then
 * turns the stick into horizontal velocity and facing; Update refills the extra jumps that Jump
 * spends. TakeDamage lowers Health and, the first time it reaches zero, runs Lose, sets isDead and
 * schedules the removal of the object. Touching a tagged pickup starts a timed speed boost or
 * raises the static shield flag, which enemies clear before they call Shield.
 */
#include "arcade/Player.h"

#include "arcade/ArcadeChoose.h"
#include "arcade/Running.h"
#include "game/Effect.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/ProgressStore.h"
#include "shell/ShowAddSimple.h"

namespace game {

bool Player::isProtectBoost = false;

void Player::Describe(sf::TypeBuilder<Player>& t) {
  t.Field("_jumpForce", &Player::_jumpForce)
      .Field("_groundChecker", &Player::_groundChecker)
      .Field("Health", &Player::Health)
      .Field("_joysrick", &Player::_joysrick)
      .Field("_checkRadius", &Player::_checkRadius)
      .Field("whatIsGround", &Player::whatIsGround)
      .Field("_slider", &Player::_slider)
      .Field("LosePanel", &Player::LosePanel)
      .Field("PlayPanel", &Player::PlayPanel)
      .Field("BoostSpawner", &Player::BoostSpawner)
      .Field("hit", &Player::hit)
      .Field("pick", &Player::pick)
      .Field("_speedBoost", &Player::_speedBoost)
      .Field("_protectBoost", &Player::_protectBoost)
      .Field("isDoubleJump", &Player::isDoubleJump)
      .Field("extraJumpsValue", &Player::extraJumpsValue)
      .Field("_shield", &Player::_shield)
      .Field("_shieldFX", &Player::_shieldFX)
      .Field("_speedBoostFX", &Player::_speedBoostFX)
      .Field("_hitFX", &Player::_hitFX)
      .Field("extraJumps", &Player::extraJumps)
      .Field("isSpeedBoost", &Player::isSpeedBoost)
      .Field("run", &Player::run)
      .Field("_grounded", &Player::_grounded)
      .Field("_flip", &Player::_flip)
      .Field("isDead", &Player::isDead)
      .Field("once", &Player::once)
      .Method("Jump", &Player::Jump)
      .Method("TakeDamage", &Player::TakeDamage)
      .Method("Shield", &Player::Shield);
}

void Player::Start() {
  if (ArcadeChoose::BoostMode && BoostSpawner) BoostSpawner->SetActive(true);
  if (ArcadeChoose::DJMode) {
    isDoubleJump = true;
    extraJumps = extraJumpsValue;
  } else {
    isDoubleJump = false;
    // Jump accepts a plain ground jump only at zero extra jumps, so this value is what enables it
    // without the double-jump option.
    extraJumps = 0;
  }
  if (_slider) _slider->value = 5.0f;
  _animator = Object().GetComponent<sf::anim::Animator>();
  _as = Object().GetComponent<sf::audio::AudioSource>();
  _rb = Object().GetComponent<sf::physics::Rigidbody2D>();
}

void Player::FixedUpdate() {
  // Comes before the death check, so _grounded stays current for a dead hero too.
  if (_groundChecker) _grounded = running::OnGround(GetWorld(), *_groundChecker, _checkRadius, whatIsGround.bits);
  if (isDead) return;
  const float h = _joysrick ? _joysrick->Horizontal() : 0.0f;
  const int way = running::StickWay(h);
  run = static_cast<float>(way) * running::Speed(isSpeedBoost);
  if (way != 0) {
    // Changes only while the stick is pushed, so a hero who stops keeps the last facing.
    _flip = way > 0;
    Flip();
  }
  if (_animator) _animator->SetBool("isRunning", way != 0);
  // Keeps the vertical speed, so running cancels neither a jump nor a fall.
  if (_rb) _rb->SetVelocity({run, _rb->Velocity().y});
}

void Player::Update() {
  // Refills on every frame that counts as grounded, including those just after takeoff while the
  // check circle still overlaps the ground.
  if (isDoubleJump && _grounded) extraJumps = extraJumpsValue;
}

void Player::Flip() { GetTransform().SetLocalYaw(_flip ? 0.0f : 180.0f); }

void Player::Jump() {
  if (isDead) return;
  // With the option off the count is 0, so only a grounded hero jumps. With it on and a count of
  // 1, a press on the ground takes the second branch and leaves 0; a press in the air at 0 is
  // refused.
  if (_grounded && extraJumps == 0) {
    // a ground jump, which uses nothing
  } else if (extraJumps >= 1) {
    --extraJumps;
  } else {
    return;
  }
  if (!_rb) return;
  // Stops the body first, so a jump during a fall gets its full height instead of losing impulse
  // to the downward speed.
  _rb->SetVelocity({0.0f, 0.0f});
  if (_animator) _animator->SetTrigger("Jump");
  _rb->AddImpulse(GetTransform().Up() * _jumpForce);
}

void Player::TakeDamage(int damage) {
  if (!once && _as) _as->PlayOneShot(hit);
  once = true;
  Health -= static_cast<float>(damage);
  Effect(*this, _hitFX, GetTransform().Position(), 3.0f);
  if (Health > 0.0f && _animator) _animator->SetTrigger("Hit");
  if (_slider) _slider->value = Health;
  // isDead lets this block run once: a hit during the 3 s before removal still lowers Health but
  // does not count as another loss.
  if (Health <= 0.0f && !isDead) {
    Lose();
    if (_slider) _slider->value = 0.0f;
    if (_animator) _animator->SetBool("isDead", true);
    isDead = true;
    // The delay keeps the object alive while RunResults reads isDead and hurtBy.
    GetWorld().Destroy(Object(), 3.0f);
  }
}

void Player::Lose() {
  sf::ProgressStore& store = sf::store::Get();
  store.SetInt("Add", store.GetInt("Add", 0) + 1);
  store.Save();
  // Losses add up in the store across runs: the seventh brings the count to 7, shows the ad and
  // starts again from 0.
  if (store.GetInt("Add", 0) > 6) {
    ShowAddSimple::ShowAdd();
    store.SetInt("Add", 0);
    store.Save();
  }
  if (PlayPanel) PlayPanel->SetActive(false);
  if (LosePanel) LosePanel->SetActive(true);
}

void Player::OnContactBegin(const sf::Contact& contact) {
  sf::GameObject& other = *contact.other;
  // Only the sound is handled here, and it is skipped while the source is busy; Food itself counts
  // the piece and removes it.
  if (other.CompareTag("Food")) {
    if (_as && !_as->IsPlaying()) _as->PlayOneShot(pick);
  }
  if (other.CompareTag("Speed")) {
    Effect(*this, _speedBoostFX, GetTransform().Position(), 4.0f);
    if (_as) _as->PlayOneShot(_speedBoost);
    GetWorld().Destroy(other);
    StartRoutine(_speedBoostI());
  }
  if (other.CompareTag("Protect")) {
    if (_shield) _shield->SetActive(true);
    if (_as) _as->PlayOneShot(_protectBoost);
    GetWorld().Destroy(other);
    // Enemies test this flag, while _shield is just the visual, so the two have to change
    // together.
    isProtectBoost = true;
  }
}

sf::Routine Player::_speedBoostI() {
  // FixedUpdate reads the flag at each step, so the speed goes from 8 to 14 m/s and falls back
  // when the wait ends.
  isSpeedBoost = true;
  co_await sf::Wait{5.0f};
  isSpeedBoost = false;
}

void Player::Shield() {
  // Leaves isProtectBoost alone: the caller clears it, as Enemy does just before this call.
  if (_shield) {
    _shield->SetActive(false);
    Effect(*this, _shieldFX, _shield->GetTransform().Position(), 3.0f);
  }
}

void Player::OnDisable() { sf::store::Get().Save(); }

}  // namespace game

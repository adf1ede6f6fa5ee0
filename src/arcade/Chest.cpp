/*
 * Throws a random pickup out of its own position, again and again. Start schedules ToStart after
 * 6.5 to 17 s. That starts ItemsSpawner, which triggers the opening and its sound, throws, waits
 * and starts itself anew, with no end condition.
 */
#include "arcade/Chest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

void Chest::Describe(sf::TypeBuilder<Chest>& t) {
  t.Field("_boosts", &Chest::_boosts)
      .Field("interval", &Chest::interval)
      .Check(sf::checks::Positive())
      .Method("ToStart", &Chest::ToStart);
}

void Chest::Start() {
  Invoke("ToStart", sf::random::Range(6.5f, 17.0f));
  _animator = Object().GetComponent<sf::anim::Animator>();
  _as = Object().GetComponent<sf::audio::AudioSource>();
}

void Chest::ToStart() { StartRoutine(ItemsSpawner()); }

sf::Routine Chest::ItemsSpawner() {
  if (_animator) _animator->SetTrigger("Open");
  if (_as) _as->Play();
  if (!_boosts.empty()) {
    const sf::TemplateRef item = _boosts[static_cast<std::size_t>(sf::random::Range(0, static_cast<int>(_boosts.size())))];
    if (item) {
      sf::World& world = GetWorld();
      sf::GameObject& thrown = world.Instantiate(*item, GetTransform().Position());
      // The impulse follows the chest's own up axis, so a tilted chest throws along its tilt; a
      // pickup without a body just stays unpushed.
      if (auto* body = thrown.GetComponent<sf::physics::Rigidbody2D>()) body->AddImpulse(GetTransform().Up() * 9.0f);
      world.Destroy(thrown, 8.0f);
    }
  }
  // The gap is drawn anew in each pass: an interval of 10 gives 7 to 13 s.
  co_await sf::Wait{sf::random::Range(interval - 3.0f, interval + 3.0f)};
  StartRoutine(ItemsSpawner());
}

}  // namespace game

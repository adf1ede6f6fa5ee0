/*
 * Caches the audio source at start and reacts to whatever leaves; without a source the effect is
 * still made.
 */
#include "deathmatch/Hingle.h"

#include "deathmatch/ArenaParts.h"
#include "platform/core/GameObject.h"

namespace game {

void Hingle::Describe(sf::TypeBuilder<Hingle>& t) { t.Field("fx", &Hingle::fx); }

void Hingle::Start() { _as = Object().GetComponent<sf::audio::AudioSource>(); }

void Hingle::OnTriggerExit(const sf::Contact&) {
  if (_as) {
    _as->Play();
  }
  Effect(*this, fx, GetTransform().Position(), 3.0f);
}

}  // namespace game

#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

/// A chest in the level that opens now and then and throws a random pickup up out
/// of itself; a thrown pickup vanishes after 8 s. It keeps opening after a win.
class Chest : public sf::Component {
  SF_COMPONENT(Chest)
  static void Describe(sf::TypeBuilder<Chest>& t);

  void Start() override;
  void ToStart();

  std::vector<sf::TemplateRef> _boosts;
  float interval = 10.0f;
  sf::anim::Animator* _animator = nullptr;
  sf::audio::AudioSource* _as = nullptr;

 private:
  sf::Routine ItemsSpawner();
};

}  // namespace game

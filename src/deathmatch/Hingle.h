#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

/// A trigger zone that rings its sound and makes its effect whenever anything leaves.
class Hingle : public sf::Component {
  SF_COMPONENT(Hingle)
  static void Describe(sf::TypeBuilder<Hingle>& t);

  void Start() override;
  void OnTriggerExit(const sf::Contact& contact) override;

  sf::audio::AudioSource* _as = nullptr;
  sf::TemplateRef fx = nullptr;  ///< made at the zone when something leaves, removed after 3 s
};

}  // namespace game

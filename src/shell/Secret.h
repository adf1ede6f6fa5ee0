#pragma once

#include "platform/core/Component.h"

namespace game {

/// A hidden button that pays 1000 coins once per installation.
class Secret : public sf::Component {
  SF_COMPONENT(Secret)
  static void Describe(sf::TypeBuilder<Secret>& t);

  void UnlockeSecret();
};

}  // namespace game

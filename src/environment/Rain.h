#pragma once

#include "environment/Showers.h"

namespace game {

/// Rain showers in the arcade levels, switched on in the arcade panel.
class Rain : public Showers {
  SF_COMPONENT(Rain)
  static void Describe(sf::TypeBuilder<Rain>& t);

 protected:
  bool Wanted() const override;
};

}  // namespace game

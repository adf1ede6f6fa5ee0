#pragma once

#include "platform/core/Component.h"

namespace game {

/// Draws its parent's animation on this object: every late update it copies the
/// current frame of the parent's Animator into this object's SpriteRenderer. The
/// characters are drawn facing +x; a walking enemy keeps its own axes unturned (its
/// knock-back goes along them) and walks toward -x, so its picture sits on a child
/// turned half a turn that carries this component.
class EnemyLook : public sf::Component {
  SF_COMPONENT(EnemyLook)
  static void Describe(sf::TypeBuilder<EnemyLook>& t);

  void LateUpdate() override;
};

}  // namespace game

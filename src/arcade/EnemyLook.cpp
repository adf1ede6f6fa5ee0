/*
 * Mirrors the parent's animation onto this object. The components are looked up in every late
 * update, and a missing parent, component or frame name leaves the last sprite in place.
 */
#include "arcade/EnemyLook.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void EnemyLook::Describe(sf::TypeBuilder<EnemyLook>&) {}

void EnemyLook::LateUpdate() {
  sf::GameObject* parent = Object().Parent();
  auto* animator = parent ? parent->GetComponent<sf::anim::Animator>() : nullptr;
  auto* renderer = Object().GetComponent<sf::SpriteRenderer>();
  if (!animator || !renderer || animator->CurrentSprite().empty()) return;
  renderer->sprite.name = animator->CurrentSprite();
}

}  // namespace game

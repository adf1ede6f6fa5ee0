/*
 * Picks one sprite once, at start; with no choices or no renderer the object keeps the sprite it
 * has.
 */
#include "arcade/FoodLook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void FoodLook::Describe(sf::TypeBuilder<FoodLook>& t) { t.Field("looks", &FoodLook::looks); }

void FoodLook::Start() {
  if (looks.empty()) return;
  auto* renderer = Object().GetComponent<sf::SpriteRenderer>();
  if (!renderer) return;
  // The upper bound is exclusive, so two looks give index 0 or 1.
  renderer->sprite = looks[static_cast<std::size_t>(sf::random::Range(0, static_cast<int>(looks.size())))];
}

}  // namespace game

#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace game {

/// Sets the picture of the Image on `object`, if there is an object with an Image.
inline void SetImageSprite(sf::GameObject* object, const sf::SpriteRef& sprite) {
  if (!object) return;
  if (auto* image = object->GetComponent<sf::Image>()) image->sprite = sprite;
}

/// Shows or hides an object, if there is one.
inline void SetShown(sf::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace game

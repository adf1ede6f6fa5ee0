/*
 * Describes the sprite component's fields for reflection and registers it together with Camera.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Camera.h"

namespace sf {

// Each string is the name reflection sees, so renaming a member leaves it unchanged.
void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("size", &SpriteRenderer::size)
      .Field("colour", &SpriteRenderer::colour)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

namespace render {

void RegisterComponents() {
  ComponentRegistry::Instance().Add<Camera>();
  ComponentRegistry::Instance().Add<SpriteRenderer>();
}

}  // namespace render
}  // namespace sf

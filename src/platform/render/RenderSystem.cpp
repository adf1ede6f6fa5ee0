/*
 * Turns a world into canvas calls in painter's order, so what is drawn later covers what came
 * before. OnDraw fills the background, then runs the two static passes and the overlay callbacks
 * on the same canvas. The sprite pass gathers and sorts renderers before placing them through the
 * main camera, while the UI pass walks the object tree down from its roots. Overlays are sorted as
 * they are added, so drawing just walks the list.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiRect.h"

namespace sf::render {

namespace {

// Lives for one DrawWorld call: the renderer is borrowed from the world, and z is read once so the
// sort need not look it up again.
struct SpriteItem {
  const SpriteRenderer* renderer;
  float z;
  std::size_t sequence;
};

// Roots in creation order, then by UiRect::order: stable, so equal orders keep the
// order they were made in.
template <class Range>
std::vector<GameObject*> InDrawOrder(const Range& objects) {
  std::vector<GameObject*> sorted(objects.begin(), objects.end());
  // An object without a UiRect counts as order 0, so orders 2, none and -1 are drawn as -1, none,
  // 2.
  std::stable_sort(sorted.begin(), sorted.end(), [](const GameObject* a, const GameObject* b) {
    const UiRect* ra = a->GetComponent<UiRect>();
    const UiRect* rb = b->GetComponent<UiRect>();
    return (ra ? ra->order : 0) < (rb ? rb->order : 0);
  });
  return sorted;
}

// A destroyed or inactive object cuts off its whole subtree. One whose UiRect is missing or
// disabled paints nothing itself, but its children are still visited.
void DrawUiTree(GameObject& object, Canvas& canvas) {
  if (object.IsDestroyed() || !object.ActiveSelf()) return;
  if (const UiRect* rect = object.GetComponent<UiRect>(); rect && rect->Enabled())
    PaintWidgets(object, rect->Rect(), canvas);
  for (GameObject* child : InDrawOrder(object.Children())) DrawUiTree(*child, canvas);
}

}  // namespace

void RenderSystem::SetCanvas(Canvas* canvas) { canvas_ = canvas ? canvas : &null_; }

RenderSystem::OverlayId RenderSystem::AddOverlay(int layer, OverlayDraw draw) {
  const OverlayId id = nextId_++;
  Overlay overlay{id, layer, std::move(draw)};
  // upper_bound lands after equal layers, which keeps them in the order added: layer 1 put into 0,
  // 1, 1, 2 goes just before the 2.
  const auto at = std::upper_bound(overlays_.begin(), overlays_.end(), layer,
                                   [](int l, const Overlay& o) { return l < o.layer; });
  overlays_.insert(at, std::move(overlay));
  return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::OnDraw(World& world) {
  Canvas& canvas = *canvas_;
  // A canvas that does not draw ends the frame here, so the overlay callbacks are not run either.
  if (!canvas.Draws()) return;
  const Camera* camera = Camera::Main(world);
  canvas.FillRect({0.0f, 0.0f, kVirtualWidth, kVirtualHeight}, camera ? camera->background : Color{0, 0, 0, 1});
  DrawWorld(world, canvas);
  DrawUi(world, canvas);
  // A copy, so that an overlay may add or remove overlays while we walk them.
  const std::vector<Overlay> overlays = overlays_;
  // An overlay removed by an earlier one is still called from the copy this frame, so whatever its
  // function refers to must live until this loop ends.
  for (const Overlay& overlay : overlays)
    if (overlay.draw) overlay.draw(canvas);
}

void RenderSystem::DrawWorld(const World& world, Canvas& canvas) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return;
  std::vector<SpriteItem> items;
  std::size_t sequence = 0;
  for (const auto& object : world.Objects()) {
    // This walk is flat, so it has to ask about the whole hierarchy; DrawUiTree can test
    // ActiveSelf alone because it never descends past an inactive parent.
    if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    for (const auto& component : object->Components()) {
      const auto* renderer = dynamic_cast<const SpriteRenderer*>(component.get());
      if (renderer && renderer->Enabled())
        items.push_back({renderer, object->GetTransform().Position().z, sequence++});
    }
  }
  // The sequence number breaks every remaining tie, so the result is repeatable although std::sort
  // is not stable.
  std::sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  });

  const float ppu = camera->PixelsPerUnit();
  for (const SpriteItem& item : items) {
    const SpriteRenderer& r = *item.renderer;
    const Transform& transform = r.GetTransform();
    const Vec2 centre = camera->WorldToScreen(transform.Position().xy());
    const float w = std::fabs(r.size.x) * ppu;
    const float h = std::fabs(r.size.y) * ppu;
    // Off-screen sprites are skipped; the half diagonal covers any roll.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    // A 30 x 40 sprite has a reach of 25, so it is skipped on the left once its centre is below
    // -25.
    if (centre.x + reach < 0.0f || centre.x - reach > kVirtualWidth || centre.y + reach < 0.0f ||
        centre.y - reach > kVirtualHeight)
      continue;
    const ScreenRect rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (r.sprite.name.empty()) {
      canvas.FillRect(rect, r.colour);
      continue;
    }
    canvas.DrawSprite(r.sprite, rect, r.colour, transform.Angle(), transform.Turned());
  }
}

void RenderSystem::DrawUi(const World& world, Canvas& canvas) {
  std::vector<GameObject*> roots;
  // Children are left out here because DrawUiTree reaches them through their parents; listing them
  // too would paint them twice.
  for (const auto& object : world.Objects())
    if (!object->IsDestroyed() && !object->Parent()) roots.push_back(object.get());
  for (GameObject* root : InDrawOrder(roots)) DrawUiTree(*root, canvas);
}

RenderSystem& Install(World& world) {
  if (RenderSystem* system = world.GetSystem<RenderSystem>()) return *system;
  return world.AddSystem(std::make_unique<RenderSystem>());
}

}  // namespace sf::render

#pragma once

#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Canvas.h"

namespace sf::render {

/// Draws the world and the UI at the end of every frame (World step 9): the main
/// camera's background over the virtual screen, the world's sprites (see
/// SpriteRenderer for their order), then the UI over them (objects with a UiRect,
/// parents before children, siblings by UiRect::order, then creation order), then the
/// overlays by layer. Only active objects and enabled components are drawn.
///
/// It draws into a Canvas it does not own: the null canvas until the window runner
/// hands it the window's (and again after the window closes), so a headless world
/// keeps its RenderSystem and draws nothing.
class RenderSystem final : public System {
 public:
  /// An overlay: called after the UI with the canvas, every frame while registered.
  using OverlayDraw = std::function<void(Canvas&)>;
  using OverlayId = int;

  /// Sets the canvas to draw into (not owned; it must outlive its use here). Null
  /// goes back to the null canvas.
  void SetCanvas(Canvas* canvas);
  Canvas& GetCanvas() const { return *canvas_; }

  /// Adds an overlay; higher layers draw later (on top), equal layers in the order
  /// added. The id removes it. Adding or removing from inside an overlay is allowed
  /// and takes effect next frame.
  OverlayId AddOverlay(int layer, OverlayDraw draw);
  void RemoveOverlay(OverlayId id);

  void OnDraw(World& world) override;

  /// The two passes, for tests and tools that draw a world into a canvas of their own.
  static void DrawWorld(const World& world, Canvas& canvas);
  static void DrawUi(const World& world, Canvas& canvas);


 private:
  struct Overlay {
    OverlayId id = 0;
    int layer = 0;
    OverlayDraw draw;
  };
  NullCanvas null_;
  Canvas* canvas_ = &null_;
  std::vector<Overlay> overlays_;
  OverlayId nextId_ = 1;
};

/// The RenderSystem of `world`, added when it has none; the one way to install it.
RenderSystem& Install(World& world);

}  // namespace sf::render

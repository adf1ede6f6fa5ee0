#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

namespace {

ScreenRect RectOf(const Button& button) { return button.Object().GetComponent<UiRect>()->Rect(); }

/// Whether the object or one of its shown children draws a picture or a text. A
/// button that draws nothing is a hidden spot for the finger (a secret), not a
/// control to walk to.
bool Draws(const GameObject& object) {
  if (const Image* image = object.GetComponent<Image>(); image && image->Enabled()) return true;
  if (const Label* label = object.GetComponent<Label>(); label && label->Enabled() && !label->text.empty())
    return true;
  for (const GameObject* child : object.Children())
    if (!child->IsDestroyed() && child->ActiveSelf() && Draws(*child)) return true;
  return false;
}

/// Whether `point` lies beyond the edge of `rect` that faces `move`.
bool PastEdge(const ScreenRect& rect, Vec2 point, NavMove move) {
  switch (move) {
    case NavMove::Up: return point.y < rect.y;
    case NavMove::Down: return point.y > rect.y + rect.h;
    case NavMove::Left: return point.x < rect.x;
    default: return point.x > rect.x + rect.w;
  }
}

}  // namespace

std::vector<Button*> FocusableButtons(const World& world) {
  std::vector<Button*> candidates;
  for (const auto& o : world.Objects())
    if (Button* button = o->GetComponent<Button>()) candidates.push_back(button);
  return FocusableButtons(candidates, ShownModals(world));
}

std::vector<Button*> FocusableButtons(const std::vector<Button*>& candidates,
                                      const std::vector<const GameObject*>& modals) {
  struct Item {
    Button* button;
    ScreenRect rect;
  };
  std::vector<Item> items;
  for (Button* button : candidates) {
    const GameObject* o = &button->Object();
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    const UiRect* rect = o->GetComponent<UiRect>();
    if (!rect || !CanTakePress(*button, modals) || !Draws(*o)) continue;
    items.push_back({button, rect->Rect()});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.rect.Centre().y < b.rect.Centre().y; });
  std::vector<Button*> ordered;
  ordered.reserve(items.size());
  for (std::size_t start = 0; start < items.size();) {
    std::size_t end = start + 1;
    float rowHeight = items[start].rect.h;
    while (end < items.size()) {
      rowHeight = std::min(rowHeight, items[end].rect.h);
      if (items[end].rect.Centre().y - items[start].rect.Centre().y >= 0.5f * rowHeight) break;
      ++end;
    }
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(start), items.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Item& a, const Item& b) { return a.rect.Centre().x < b.rect.Centre().x; });
    for (std::size_t i = start; i < end; ++i) ordered.push_back(items[i].button);
    start = end;
  }
  return ordered;
}

Button* StepFocus(const std::vector<Button*>& buttons, const Button* from, NavMove move) {
  if (buttons.empty()) return nullptr;
  const auto at = std::find(buttons.begin(), buttons.end(), from);
  if (at == buttons.end()) return buttons.front();
  const std::size_t index = static_cast<std::size_t>(at - buttons.begin());
  const std::size_t n = buttons.size();
  if (move == NavMove::Next) return buttons[(index + 1) % n];
  if (move == NavMove::Previous) return buttons[(index + n - 1) % n];

  const ScreenRect own = RectOf(*from);
  const Vec2 origin = own.Centre();
  const bool vertical = move == NavMove::Up || move == NavMove::Down;
  Button* best = nullptr;
  float bestScore = 0.0f;
  // First the buttons in line with this one (their rectangles overlap its row or
  // column), then what lies clearly that way (within 45 degrees), then what lies past
  // this button's edge (Down from a tall button skips a small one beside it for the
  // one below), then anything at all that way, so that no button is out of reach.
  for (int pass = 0; pass < 4 && !best; ++pass) {
    for (Button* candidate : buttons) {
      if (candidate == from) continue;
      const ScreenRect r = RectOf(*candidate);
      const Vec2 d = r.Centre() - origin;
      float ahead = 0.0f;
      float aside = 0.0f;
      switch (move) {
        case NavMove::Up: ahead = -d.y, aside = d.x; break;
        case NavMove::Down: ahead = d.y, aside = d.x; break;
        case NavMove::Left: ahead = -d.x, aside = d.y; break;
        default: ahead = d.x, aside = d.y; break;
      }
      if (ahead <= 1.0f) continue;
      const bool inLine = vertical ? (r.x < own.x + own.w && own.x < r.x + r.w)
                                   : (r.y < own.y + own.h && own.y < r.y + r.h);
      if (pass == 0 && !inLine) continue;
      if (pass == 1 && std::fabs(aside) > ahead) continue;
      if (pass == 2 && !PastEdge(own, r.Centre(), move)) continue;
      const float score = ahead + 3.0f * std::fabs(aside);
      if (!best || score < bestScore) {
        best = candidate;
        bestScore = score;
      }
    }
  }
  return best ? best : const_cast<Button*>(from);
}

}  // namespace sf::ui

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

}  // namespace

std::vector<Button*> FocusableButtons(const World& world) {
  struct Item {
    Button* button;
    ScreenRect rect;
  };
  std::vector<Item> items;
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    Button* button = o->GetComponent<Button>();
    const UiRect* rect = o->GetComponent<UiRect>();
    if (!button || !rect || !CanTakePress(*button)) continue;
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

  const Vec2 origin = RectOf(*from).Centre();
  Button* best = nullptr;
  float bestScore = 0.0f;
  // First what lies clearly that way (within 60 degrees either side of the direction),
  // then anything at all that way, so that no button is out of reach.
  for (const float cone : {1.75f, 1e9f}) {
  for (Button* candidate : buttons) {
    if (candidate == from) continue;
    const Vec2 d = RectOf(*candidate).Centre() - origin;
    float ahead = 0.0f;
    float aside = 0.0f;
    switch (move) {
      case NavMove::Up: ahead = -d.y, aside = d.x; break;
      case NavMove::Down: ahead = d.y, aside = d.x; break;
      case NavMove::Left: ahead = -d.x, aside = d.y; break;
      default: ahead = d.x, aside = d.y; break;
    }
    if (ahead <= 1.0f || std::fabs(aside) > ahead * cone) continue;
    const float score = ahead + 2.0f * std::fabs(aside);
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
    if (best) break;
  }
  return best ? best : const_cast<Button*>(from);
}

}  // namespace sf::ui

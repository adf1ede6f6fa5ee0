/*
 * Collects notes in one shared queue and later turns them into UI objects. ShowToast needs no
 * world, so a note waits until ShowQueuedToasts puts it into one; from then on the ToastTimer on
 * its object ages, places and fades it. Live toasts are found by scanning the world for that
 * component, so no separate list has to be kept in step.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

namespace {

struct Pending {
  std::string text;
  ToastKind kind;
  float seconds;
};

std::vector<Pending>& Queue() {
  static std::vector<Pending> queue;
  return queue;
}

constexpr float kToastHeight = 84.0f;
constexpr float kToastGap = 14.0f;
constexpr float kToastTop = 110.0f;
constexpr float kFadeSeconds = 0.35f;

const char* KindName(ToastKind kind) {
  switch (kind) {
    case ToastKind::Success: return "success";
    case ToastKind::Problem: return "problem";
    case ToastKind::Info: break;
  }
  return "info";
}

Color Backdrop(const std::string& kind) {
  if (kind == "success") return {0.10f, 0.42f, 0.18f, 0.92f};
  if (kind == "problem") return {0.62f, 0.12f, 0.10f, 0.94f};
  return {0.08f, 0.10f, 0.22f, 0.92f};
}

// The result follows the world's object order, and a toast's index in it is its slot in the stack.
std::vector<GameObject*> LiveToasts(const World& world) {
  std::vector<GameObject*> toasts;
  for (const auto& o : world.Objects())
    if (!o->IsDestroyed() && o->GetComponent<ToastTimer>()) toasts.push_back(o.get());
  return toasts;
}

void Put(World& world, const Pending& note) {
  for (GameObject* shown : LiveToasts(world)) {
    const Label* label = shown->GetComponent<Label>();
    if (label && label->text == note.text) {
      ToastTimer* timer = shown->GetComponent<ToastTimer>();
      timer->shown = 0.0f;
      // The longer duration wins, so a repeat cannot cut a toast short: one of 6 seconds repeated
      // with 2.5 starts again at 6.
      timer->seconds = std::max(timer->seconds, note.seconds);
      return;
    }
  }
  GameObject& object = world.CreateObject("Toast");
  // Toasts live above every scene panel, overlays aside.
  UiRect& rect = object.AddComponent<UiRect>();
  rect.anchor = {0.5f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  // The width is estimated from the byte count, not measured: 10 bytes give 350, raised to 420,
  // and 20 bytes give 610.
  rect.size = {std::clamp(90.0f + 26.0f * static_cast<float>(note.text.size()), 420.0f, 1500.0f), kToastHeight};
  rect.offset = {0.0f, kToastTop};
  rect.order = 100000;
  ToastTimer& timer = object.AddComponent<ToastTimer>();
  timer.seconds = note.seconds;
  timer.kind = KindName(note.kind);
  Panel& panel = object.AddComponent<Panel>();
  panel.colour = Backdrop(timer.kind);
  panel.cornerRadius = 20.0f;
  Label& label = object.AddComponent<Label>();
  label.text = note.text;
  label.fontSize = 44.0f;
  label.bold = true;
  label.colour = {1, 1, 1, 1};
}

}  // namespace

void ShowToast(std::string text, ToastKind kind, float seconds) {
  if (text.empty()) return;
  Queue().push_back({std::move(text), kind, seconds > 0.0f ? seconds : kToastSeconds});
}

void ShowQueuedToasts(World& world) {
  std::vector<Pending> pending;
  // Swapping empties the queue before any object is made, so a note queued during the loop waits
  // for the next call and cannot disturb the iteration.
  pending.swap(Queue());
  for (const Pending& note : pending) Put(world, note);
}

void DropQueuedToasts() { Queue().clear(); }

std::vector<std::string> ToastTexts(const World& world) {
  std::vector<std::string> texts;
  for (GameObject* toast : LiveToasts(world))
    if (const Label* label = toast->GetComponent<Label>()) texts.push_back(label->text);
  return texts;
}

void ToastTimer::Describe(TypeBuilder<ToastTimer>& t) {
  t.Field("seconds", &ToastTimer::seconds).Field("shown", &ToastTimer::shown).Field("kind", &ToastTimer::kind);
}

void ToastTimer::Update() {
  World& world = GetWorld();
  shown += world.Time().unscaledDeltaTime;
  if (shown >= seconds) {
    world.Destroy(Object());
    return;
  }
  const std::vector<GameObject*> toasts = LiveToasts(world);
  // Looked up on each update, so toasts close the gap when an older one goes: slot 0 sits at 110,
  // slot 2 at 110 + 2 * 98 = 306.
  const auto place = std::find(toasts.begin(), toasts.end(), &Object()) - toasts.begin();
  if (UiRect* rect = Object().GetComponent<UiRect>())
    rect->offset.y = kToastTop + static_cast<float>(place) * (kToastHeight + kToastGap);
  const float left = seconds - shown;
  const float alpha = left < kFadeSeconds ? left / kFadeSeconds : 1.0f;
  // Scaled from the backdrop's base alpha, since scaling the current value would compound the fade
  // with each update.
  if (Panel* panel = Object().GetComponent<Panel>()) panel->colour.a = Backdrop(kind).a * alpha;
  if (Label* label = Object().GetComponent<Label>()) label->colour.a = alpha;
}

}  // namespace sf::ui

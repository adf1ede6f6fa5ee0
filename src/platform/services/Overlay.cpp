/*
 * Runs the full-screen overlays of the services and builds their UI objects. ServiceOverlay just
 * closes its screen, while AdOverlay counts time in Update and lets Refresh show what the player
 * may do. Skip and Close check the same times again before End destroys the object and Answer
 * posts the result to the caller's queue. The Make functions build a root with its cards, labels
 * and buttons, and a button reaches a component through the method names registered in Describe.
 */
#include "platform/services/Overlay.h"

#include <cmath>

#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

namespace sf {

// The string is the name a button calls by: a `method` passed to MakeButton has to match it, so
// rename both together.
void ServiceOverlay::Describe(TypeBuilder<ServiceOverlay>& t) { t.Method("Close", &ServiceOverlay::Close); }

void ServiceOverlay::Close() {
  if (!Object().IsDestroyed()) GetWorld().Destroy(Object());
}

void AdOverlay::Describe(TypeBuilder<AdOverlay>& t) {
  t.Field("countdown", &AdOverlay::countdown)
      .Field("skipAfter", &AdOverlay::skipAfter)
      .Field("rewarded", &AdOverlay::rewarded)
      .Method("Skip", &AdOverlay::Skip)
      .Method("Close", &AdOverlay::Close);
}

// Relies on End setting ended_ first; otherwise a skipped or finished advert would come through
// here as Failed.
AdOverlay::~AdOverlay() {
  // Destroyed without the player ending it (the world was cleared): whoever asked for
  // the advert still gets their one answer.
  if (!ended_) Answer(ShowResult::Failed);
}

// The object can outlive End until the world removes it, so frames in between are ignored.
void AdOverlay::Update() {
  if (ended_) return;
  elapsed_ += GetWorld().Time().unscaledDeltaTime;
  Refresh();
}

// Skip and close are not offered together. With countdown 5 and skipAfter 2, skip shows from 2 s
// until just before 5 s and close from 5 s on. A skipAfter at or beyond the countdown means skip
// does not appear. Child pointers left null are passed over.
void AdOverlay::Refresh() {
  const bool over = elapsed_ >= countdown;
  const bool skippable = !over && skipAfter >= 0.0f && elapsed_ >= skipAfter;
  if (skipButton && skipButton->ActiveSelf() != skippable) skipButton->SetActive(skippable);
  if (closeButton && closeButton->ActiveSelf() != over) closeButton->SetActive(over);
  if (Label* label = countdownLabel ? countdownLabel->GetComponent<Label>() : nullptr) {
    if (over) {
      label->text = rewarded ? "Reward earned!" : "Thanks for watching!";
    } else {
      // Rounded up, so the text does not reach 0 while closing is still refused: 3.2 s into a 5 s
      // countdown leaves 1.8 and shows "2 s".
      const int seconds = static_cast<int>(std::ceil(countdown - elapsed_));
      label->text = (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s";
    }
  }
}

void AdOverlay::Skip() {
  // The same window as in Refresh, tested again so that a call made while the button is hidden has
  // no effect.
  if (ended_ || skipAfter < 0.0f || elapsed_ < skipAfter || elapsed_ >= countdown) return;
  End(ShowResult::Skipped);
}

void AdOverlay::Close() {
  if (ended_ || elapsed_ < countdown) return;
  End(ShowResult::Finished);
}

// ended_ is set before anything else so that the destructor does not answer a second time. Answer
// still uses this component after Destroy, which works because destruction waits for the next safe
// point.
void AdOverlay::End(ShowResult result) {
  ended_ = true;
  if (!Object().IsDestroyed()) GetWorld().Destroy(Object());
  Answer(result);
}

void AdOverlay::Answer(ShowResult result) {
  // Taking the callback out and clearing the member makes a second call find nothing to post. The
  // posted function holds its own callback and result, so it can run after this component is gone.
  auto finished = std::move(finished_);
  finished_ = nullptr;
  const auto queue = queue_.lock();
  if (queue && finished) queue->Post([finished = std::move(finished), result] { finished(result); });
}

namespace services::overlay {

namespace {

// Returns the new rectangle so that a caller can set more on it, as MakeRoot does with the draw
// order.
UiRect& Place(GameObject& object, Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot) {
  UiRect& rect = object.AddComponent<UiRect>();
  rect.anchor = anchor;
  rect.offset = offset;
  rect.size = size;
  rect.pivot = pivot;
  return rect;
}

constexpr Vec2 kTopCentre{0.5f, 0.0f};
constexpr int kOverlayOrder = 10000;

}  // namespace

// Created without a parent and kept across scene loads, so it stays until something destroys it.
// The square corners let the dimming panel cover the whole screen.
GameObject& MakeRoot(World& world, std::string name) {
  GameObject& root = world.CreateObject(std::move(name));
  root.DontDestroyOnLoad();
  Place(root, {0.5f, 0.5f}, {0, 0}, {kVirtualWidth, kVirtualHeight}, {0.5f, 0.5f}).order = kOverlayOrder;
  Panel& dim = root.AddComponent<Panel>();
  dim.colour = {0.0f, 0.0f, 0.0f, 0.65f};
  dim.cornerRadius = 0.0f;
  dim.modal = true;
  return root;
}

GameObject& MakeCard(World& world, GameObject& parent, Vec2 size, Color colour) {
  GameObject& card = world.CreateObject("Card", &parent);
  Place(card, {0.5f, 0.5f}, {0, 0}, size, {0.5f, 0.5f});
  card.AddComponent<Panel>().colour = colour;
  return card;
}

GameObject& MakeLabel(World& world, GameObject& parent, std::string name, std::string text, Vec2 offset, Vec2 size,
                      float fontSize, Color colour, std::string align) {
  GameObject& object = world.CreateObject(std::move(name), &parent);
  Place(object, kTopCentre, offset, size, kTopCentre);
  Label& label = object.AddComponent<Label>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.colour = colour;
  label.align = std::move(align);
  return object;
}

// The button keeps a plain pointer to `target` and finds the component and method by name, so the
// target must live as long as the button. Every button made here gets the same gamepad key, so
// buttons shown together would share it; AdOverlay keeps at most one of its two active.
GameObject& MakeButton(World& world, GameObject& parent, std::string name, std::string caption, Vec2 offset,
                       Vec2 size, Color colour, GameObject& target, std::string component, std::string method,
                       std::string key) {
  GameObject& object = world.CreateObject(std::move(name), &parent);
  Place(object, kTopCentre, offset, size, kTopCentre);
  object.AddComponent<Image>().colour = colour;
  Label& label = object.AddComponent<Label>();
  label.text = std::move(caption);
  label.fontSize = 40.0f;
  label.bold = true;
  Button& button = object.AddComponent<Button>();
  button.target = &target;
  button.component = std::move(component);
  button.method = std::move(method);
  button.key = std::move(key);
  button.gamepad = "b";
  return object;
}

}  // namespace services::overlay
}  // namespace sf

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/AdsService.h"
#include "platform/services/CallbackQueue.h"

namespace sf {

/// On the root of a games service screen (achievements, leaderboard). Its close button
/// and the Escape key are bound to `ServiceOverlay.Close`, which destroys the screen.
class ServiceOverlay : public Component {
  SF_COMPONENT(ServiceOverlay)
  static void Describe(TypeBuilder<ServiceOverlay>& t);

  /// Destroys this screen (at the next safe point); a second call does nothing.
  void Close();
};

/// On the root of a house advert. Counts down in unscaled time (the game may be
/// paused under it), shows the skip button from `skipAfter` and the close button from
/// `countdown`; both are bound to its operations and to Escape.
class AdOverlay : public Component {
  SF_COMPONENT(AdOverlay)
  static void Describe(TypeBuilder<AdOverlay>& t);

  float countdown = 5.0f;   ///< Seconds (unscaled) before it can be closed as Finished.
  float skipAfter = -1.0f;  ///< Seconds before Skip is offered; negative: never.
  bool rewarded = false;    ///< Changes the countdown's wording only.
  GameObject* countdownLabel = nullptr;  ///< Child showing the seconds left.
  GameObject* skipButton = nullptr;      ///< Child shown while skipping is allowed.
  GameObject* closeButton = nullptr;     ///< Child shown once the countdown is over.

  ~AdOverlay() override;

  /// Posts `finished` to `queue` once, with the result, when the advert ends: Skipped,
  /// Finished, or Failed when it is destroyed some other way (world cleared). It runs
  /// when the queue's service delivers, never inside Skip, Close or the destruction;
  /// it is dropped when the queue is gone by then.
  void SetOnFinished(std::weak_ptr<services::CallbackQueue> queue, std::function<void(ShowResult)> finished) {
    queue_ = std::move(queue);
    finished_ = std::move(finished);
  }
  /// Ends as Skipped; ignored while skipping is not offered.
  void Skip();
  /// Ends as Finished; ignored before the countdown is over.
  void Close();
  /// Unscaled seconds since the advert appeared.
  float Elapsed() const { return elapsed_; }

  /// Shows the buttons and the countdown text for the time elapsed so far.
  void Refresh();

  void Start() override { Refresh(); }
  void Update() override;

 private:
  void End(ShowResult result);
  void Answer(ShowResult result);

  std::weak_ptr<services::CallbackQueue> queue_;
  std::function<void(ShowResult)> finished_;
  float elapsed_ = 0.0f;
  bool ended_ = false;
};

namespace services::overlay {

/// The full-screen modal root of a service screen: dims the game, survives scene loads
/// while shown, drawn over every other UI root.
GameObject& MakeRoot(World& world, std::string name);
/// A rounded card centred in `parent`.
GameObject& MakeCard(World& world, GameObject& parent, Vec2 size, Color colour);
/// A label placed from the top centre of `parent`, `offset` down/right in virtual pixels.
GameObject& MakeLabel(World& world, GameObject& parent, std::string name, std::string text, Vec2 offset,
                      Vec2 size, float fontSize, Color colour, std::string align = "center");
/// A button with a caption, bound to `component`.`method` on `target`, with a key.
GameObject& MakeButton(World& world, GameObject& parent, std::string name, std::string caption, Vec2 offset,
                       Vec2 size, Color colour, GameObject& target, std::string component, std::string method,
                       std::string key);

}  // namespace services::overlay
}  // namespace sf

// Toasts: call sf::ui::ShowToast("Not enough coins", sf::ui::ToastKind::Problem) from anywhere on the game thread.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sf {
class World;
}

namespace sf::ui {

/// What a toast tells: its backdrop colour follows it.
enum class ToastKind {
  Info,     ///< neutral news (a reward, an achievement)
  Success,  ///< something the player did worked (a purchase)
  Problem,  ///< something did not work (too few coins, progress not saved)
};

/// Seconds a toast stays on screen by default (unscaled time: a paused game still
/// counts them down).
constexpr float kToastSeconds = 2.5f;

/// Queues a short note for the player. Callable from any game code, service callbacks
/// included: the note appears in the running world at its next button step (frame
/// step 4) as a root UI object named "Toast" drawn over everything, stacked below the
/// toasts already showing, and goes away by itself. The same text already showing is
/// not shown twice; its timer starts again instead.
void ShowToast(std::string text, ToastKind kind = ToastKind::Info, float seconds = kToastSeconds);

/// Puts the queued toasts into `world` now (the UI system calls this every frame).
void ShowQueuedToasts(World& world);
/// Drops toasts queued but not yet shown (a restart of the game).
void DropQueuedToasts();

/// The texts of the toasts showing in `world`, oldest first.
std::vector<std::string> ToastTexts(const World& world);

/// Keeps one toast on screen: stacks it under the older ones, fades it out at the end
/// and destroys its object when its time is up.
class ToastTimer : public Component {
  SF_COMPONENT(ToastTimer)
  static void Describe(TypeBuilder<ToastTimer>& t);

  void Update() override;

  float seconds = kToastSeconds;  ///< Unscaled seconds it lasts.
  float shown = 0.0f;             ///< Unscaled seconds shown so far (run time).
  std::string kind = "info";      ///< "info", "success" or "problem".
};

}  // namespace sf::ui

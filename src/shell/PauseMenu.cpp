/*
 * Switches a play scene between running and paused by swapping two panels and setting the world's
 * time scale to 0 or 1. Either panel may be unset; the time scale changes all the same.
 */
#include "shell/PauseMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void PauseMenu::Describe(sf::TypeBuilder<PauseMenu>& t) {
  t.Field("PlayPanel", &PauseMenu::PlayPanel)
      .Field("LosePanel", &PauseMenu::LosePanel)
      .Method("PauseOpen", &PauseMenu::PauseOpen)
      .Method("PauseClose", &PauseMenu::PauseClose)
      .Method("LoadNewScene", &PauseMenu::LoadNewScene);
}

void PauseMenu::PauseOpen() {
  if (PlayPanel) PlayPanel->SetActive(false);
  if (LosePanel) LosePanel->SetActive(true);
  GetWorld().Time().timeScale = 0.0f;
}

void PauseMenu::PauseClose() {
  if (PlayPanel) PlayPanel->SetActive(true);
  if (LosePanel) LosePanel->SetActive(false);
  GetWorld().Time().timeScale = 1.0f;
}

void PauseMenu::LoadNewScene(const std::string& str) { GetWorld().LoadScene(str); }

// The time scale belongs to the world, so a menu disabled while paused must not leave it at 0.
void PauseMenu::OnDisable() { GetWorld().Time().timeScale = 1.0f; }

// Returns true only when this call paused the game.
bool PauseMenu::OnFocusLost() {
  // Only while playing: a scene already ended (its play panel gone) stays as it is.
  if (!PlayPanel || !PlayPanel->ActiveSelf()) return false;
  PauseOpen();
  return true;
}

}  // namespace game

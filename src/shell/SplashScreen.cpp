/*
 * Start schedules Splash by its name, which Describe registers, and that delayed call loads the
 * menu scene.
 */
#include "shell/SplashScreen.h"

#include "platform/core/World.h"

namespace game {

void SplashScreen::Describe(sf::TypeBuilder<SplashScreen>& t) { t.Method("Splash", &SplashScreen::Splash); }

void SplashScreen::Start() { Invoke("Splash", 2.0f); }

void SplashScreen::Splash() { GetWorld().LoadScene("Menu"); }

}  // namespace game

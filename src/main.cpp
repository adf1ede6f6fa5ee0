#include "game/Registration.h"
#include "platform/app/App.h"
#include "platform/app/WindowRunner.h"

int main(int argc, char** argv) {
  static const sf::app::WindowMode windowMode = sf::app::MakeWindowMode();
  sf::app::AppSetup setup;
  setup.registerGame = game::RegisterAll;
  setup.configureGame = game::Configure;
  setup.window = &windowMode;
  return sf::app::Run(argc, argv, setup);
}

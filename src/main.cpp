/*
 * Hands the app three game callbacks, which it runs itself, and returns its result as the exit
 * code.
 */
#include "game/Registration.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
  sf::app::AppSetup setup;
  setup.registerGame = game::RegisterAll;
  setup.configureGame = game::Configure;
  setup.addScenarioCommands = game::AddScenarioCommands;
  return sf::app::Run(argc, argv, setup);
}

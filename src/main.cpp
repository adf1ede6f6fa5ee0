#include "game/Registration.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
  sf::app::AppSetup setup;
  setup.registerGame = game::RegisterAll;
  // Window mode plugs in here: setup.window = &<a WindowMode built on WindowRunner>.
  return sf::app::Run(argc, argv, setup);
}

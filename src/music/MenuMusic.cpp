/*
 * Makes the menu music only if no object named kMenu is found, so a surviving one plays on.
 */
#include "music/MenuMusic.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void MenuMusic::Describe(sf::TypeBuilder<MenuMusic>& t) { t.Field("music", &MenuMusic::music); }

void MenuMusic::Start() {
  sf::World& world = GetWorld();
  // Leaving here also spares the deathmatch music.
  if (world.ActiveSceneName() == "Arcade1") return;
  if (!world.Find(tunes::kMenu) && music) world.Instantiate(*music, sf::Vec3{0, 0, 0});
  tunes::DestroyNamed(world, tunes::kPvp);
}

}  // namespace game

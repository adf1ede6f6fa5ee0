/*
 * Holds the start rules shared by the music components, which recognise running music by object
 * name.
 */
#include "music/MusicRules.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game::tunes {

void DestroyNamed(sf::World& world, std::string_view name) {
  if (sf::GameObject* o = world.Find(name)) world.Destroy(*o);
}

void CreateModeMusic(sf::Component& creator, sf::TemplateRef music, std::string_view objectName) {
  sf::World& world = creator.GetWorld();
  // Comes before the scene test, so the menu music ends even in "Menu" or with a null template.
  DestroyNamed(world, kMenu);
  if (world.ActiveSceneName() != "Menu" && !world.Find(objectName) && music)
    world.Instantiate(*music, sf::Vec3{0, 0, 0});
}

void KeepUnless(sf::Component& keeper, std::string_view unlessScene) {
  if (keeper.GetWorld().ActiveSceneName() != unlessScene) keeper.Object().DontDestroyOnLoad();
}

}  // namespace game::tunes

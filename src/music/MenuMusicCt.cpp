/*
 * Uses the shared tunes::KeepUnless at start, with "Arcade1" as the excepted scene.
 */
#include "music/MenuMusicCt.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void MenuMusicCt::Describe(sf::TypeBuilder<MenuMusicCt>&) {}

void MenuMusicCt::Start() { tunes::KeepUnless(*this, "Arcade1"); }

}  // namespace game

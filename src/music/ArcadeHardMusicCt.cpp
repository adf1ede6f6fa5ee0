/*
 * Leaves its start step to tunes::KeepUnless, which compares the active scene's name with "Menu".
 */
#include "music/ArcadeHardMusicCt.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void ArcadeHardMusicCt::Describe(sf::TypeBuilder<ArcadeHardMusicCt>&) {}

void ArcadeHardMusicCt::Start() { tunes::KeepUnless(*this, "Menu"); }

}  // namespace game

/*
 * Calls tunes::KeepUnless at start, so the scene active then decides.
 */
#include "music/PvpMusicCt.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void PvpMusicCt::Describe(sf::TypeBuilder<PvpMusicCt>&) {}

void PvpMusicCt::Start() { tunes::KeepUnless(*this, "Menu"); }

}  // namespace game

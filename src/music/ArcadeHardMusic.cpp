/*
 * Leaves the work to the shared CreateModeMusic, passing this object's music template and the hard
 * arcade's entry from the music rules.
 */
#include "music/ArcadeHardMusic.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void ArcadeHardMusic::Describe(sf::TypeBuilder<ArcadeHardMusic>& t) { t.Field("music", &ArcadeHardMusic::music); }

void ArcadeHardMusic::Start() { tunes::CreateModeMusic(*this, music, tunes::kArcadeHard); }

}  // namespace game

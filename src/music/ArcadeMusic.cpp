/*
 * Passes its `music` template and the name kArcade to tunes::CreateModeMusic, which makes nothing
 * from a null template.
 */
#include "music/ArcadeMusic.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void ArcadeMusic::Describe(sf::TypeBuilder<ArcadeMusic>& t) { t.Field("music", &ArcadeMusic::music); }

void ArcadeMusic::Start() { tunes::CreateModeMusic(*this, music, tunes::kArcade); }

}  // namespace game

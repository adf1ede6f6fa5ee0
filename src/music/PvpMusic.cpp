/*
 * Passes its `music` template and the name kPvp to tunes::CreateModeMusic, which makes no second
 * object of that name.
 */
#include "music/PvpMusic.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void PvpMusic::Describe(sf::TypeBuilder<PvpMusic>& t) { t.Field("music", &PvpMusic::music); }

void PvpMusic::Start() { tunes::CreateModeMusic(*this, music, tunes::kPvp); }

}  // namespace game

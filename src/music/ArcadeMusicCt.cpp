/*
 * Leaves the decision to tunes::KeepUnless, taken at start from the scene then active.
 */
#include "music/ArcadeMusicCt.h"

#include "music/MusicRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void ArcadeMusicCt::Describe(sf::TypeBuilder<ArcadeMusicCt>&) {}

void ArcadeMusicCt::Start() { tunes::KeepUnless(*this, "Menu"); }

}  // namespace game

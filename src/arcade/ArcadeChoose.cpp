#include "arcade/ArcadeChoose.h"

namespace game {

bool ArcadeChoose::DJMode = false;
bool ArcadeChoose::BoostMode = false;
bool ArcadeChoose::MediumMode = true;
bool ArcadeChoose::HardMode = false;
bool ArcadeChoose::RainMode = false;

void ArcadeChoose::Describe(sf::TypeBuilder<ArcadeChoose>&) {}

}  // namespace game

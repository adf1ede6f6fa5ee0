#include "deathmatch/Deathmatch.h"

namespace game {

bool Deathmatch::RainModePvp = false;
bool Deathmatch::DifficultPvpHard = false;

void Deathmatch::Describe(sf::TypeBuilder<Deathmatch>&) {}

}  // namespace game

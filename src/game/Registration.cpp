#include "game/Registration.h"

namespace game {

void RegisterAll() {}

}  // namespace game

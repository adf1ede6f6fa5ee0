#include "game/Registration.h"

#ifndef SNACKFALL_GAME_PENDING

#include "music/ArcadeHardMusic.h"
#include "music/ArcadeHardMusicCt.h"
#include "music/ArcadeMusic.h"
#include "music/ArcadeMusicCt.h"
#include "music/MenuMusic.h"
#include "music/MenuMusicCt.h"
#include "music/PvpMusic.h"
#include "music/PvpMusicCt.h"
#include "platform/core/Reflection.h"
#include "shell/AchivmentHelper.h"
#include "shell/AddReward.h"
#include "shell/MainMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ProgressStoreHelper.h"
#include "shell/Secret.h"
#include "shell/Shop.h"
#include "shell/ShowAddSimple.h"
#include "shell/SplashScreen.h"
#include "shell/showCoins.h"

#endif

namespace game {

void RegisterAll() {
#ifndef SNACKFALL_GAME_PENDING
  sf::ComponentRegistry& r = sf::ComponentRegistry::Instance();
  // Shell
  r.Add<ProgressStoreHelper>();
  r.Add<AchivmentHelper>();
  r.Add<AddReward>();
  r.Add<ShowAddSimple>();
  r.Add<SplashScreen>();
  r.Add<MainMenu>();
  r.Add<PauseMenu>();
  r.Add<Shop>();
  r.Add<showCoins>();
  r.Add<Secret>();
  // Music
  r.Add<MenuMusic>();
  r.Add<ArcadeMusic>();
  r.Add<ArcadeHardMusic>();
  r.Add<PvpMusic>();
  r.Add<MenuMusicCt>();
  r.Add<ArcadeMusicCt>();
  r.Add<ArcadeHardMusicCt>();
  r.Add<PvpMusicCt>();
#endif
}

}  // namespace game

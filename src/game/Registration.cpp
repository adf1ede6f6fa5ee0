/*
 * Connects the game's classes and static state to the engine by filling three registries:
 * components, autopilots and cross-scene flags. RegisterAll also registers the store key ranges,
 * before the rest. Registration only hands over types, names and addresses; the components' own
 * behaviour starts later, through methods such as Start and Update. A new component needs its
 * include above and an Add line in RegisterAll, and a new cross-scene flag needs a Register line.
 */
#include "game/Registration.h"


#include "arcade/AradeShop.h"
#include "arcade/ArcadeChoose.h"
#include "arcade/Autopilot.h"
#include "arcade/BoostSpawner.h"
#include "arcade/CameraScript.h"
#include "arcade/Chest.h"
#include "arcade/Enemy.h"
#include "arcade/EnemyLook.h"
#include "arcade/Food.h"
#include "arcade/FoodLook.h"
#include "arcade/FoodSpawner.h"
#include "arcade/RunResults.h"
#include "shell/PanelOpener.h"
#include "shell/SettingsPanel.h"
#include "arcade/Player.h"
#include "arcade/enemyRight.h"
#include "cosmetics/EnemyPanel.h"
#include "cosmetics/SkinChanger.h"
#include "cosmetics/SkinsPanel.h"
#include "deathmatch/Bomb.h"
#include "deathmatch/Deathmatch.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/EnemyScoreText.h"
#include "deathmatch/FighterAutopilot.h"
#include "deathmatch/Hingle.h"
#include "deathmatch/PlayerPvp.h"
#include "deathmatch/StopExplode.h"
#include "deathmatch/Water.h"
#include "environment/DragonSpawn.h"
#include "environment/DragonSpawnMenu.h"
#include "environment/DragonSpawnSumo.h"
#include "environment/Rain.h"
#include "environment/RainPvp.h"
#include "music/ArcadeHardMusic.h"
#include "music/ArcadeHardMusicCt.h"
#include "music/ArcadeMusic.h"
#include "music/ArcadeMusicCt.h"
#include "music/MenuMusic.h"
#include "music/MenuMusicCt.h"
#include "music/PvpMusic.h"
#include "music/PvpMusicCt.h"
#include "platform/core/Autopilots.h"
#include "platform/core/Flags.h"
#include "platform/core/Reflection.h"
#include "shell/AchivmentHelper.h"
#include "shell/AddReward.h"
#include "shell/MainMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ProgressStoreHelper.h"
#include "shell/ReturnPanel.h"
#include "shell/Secret.h"
#include "shell/Shop.h"
#include "shell/ShowAddSimple.h"
#include "shell/SplashScreen.h"
#include "shell/StoreKeys.h"
#include "shell/showCoins.h"

namespace game {

void RegisterAll() {
  RegisterStoreKeyRanges();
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
  r.Add<ReturnPanel>();
  // Music
  r.Add<MenuMusic>();
  r.Add<ArcadeMusic>();
  r.Add<ArcadeHardMusic>();
  r.Add<PvpMusic>();
  r.Add<MenuMusicCt>();
  r.Add<ArcadeMusicCt>();
  r.Add<ArcadeHardMusicCt>();
  r.Add<PvpMusicCt>();
  // Arcade
  r.Add<ArcadeChoose>();
  r.Add<Player>();
  r.Add<FoodSpawner>();
  r.Add<RunResults>();
  r.Add<SettingsPanel>();
  r.Add<PanelOpener>();
  r.Add<Popup>();
  r.Add<Food>();
  r.Add<FoodLook>();
  r.Add<enemyRight>();
  r.Add<Enemy>();
  r.Add<EnemyLook>();
  r.Add<CameraScript>();
  r.Add<BoostSpawner>();
  r.Add<Chest>();
  r.Add<AradeShop>();
  // Listed here as a component and again below as an autopilot, since the two registries are
  // separate. The second entry also passes the address of Plays and two names, "good" and
  // "novice".
  r.Add<Autopilot>();
  // What plays each mode by itself (--autopilot, the scenario command `autopilot on`).
  sf::AutopilotRegistry::Instance().Add<Autopilot>(&Autopilot::Plays, {"good", "novice"});
  // Weather and dragons
  r.Add<Rain>();
  r.Add<RainPvp>();
  // The shared bases DragonSpawner and Showers have no entries of their own. Their fields reach
  // the engine through the derived classes, whose Describe calls DescribeSpawner or
  // DescribeShowers, so a field added to a base belongs in that template.
  r.Add<DragonSpawn>();
  r.Add<DragonSpawnMenu>();
  r.Add<DragonSpawnSumo>();
  // Deathmatch
  r.Add<Deathmatch>();
  r.Add<PlayerPvp>();
  r.Add<EnemyPvp>();
  r.Add<Bomb>();
  r.Add<StopExplode>();
  r.Add<Water>();
  r.Add<Hingle>();
  r.Add<EnemyScoreText>();
  r.Add<FighterAutopilot>();
  // Unlike the arcade autopilot, this one is registered without a list of names.
  sf::AutopilotRegistry::Instance().Add<FighterAutopilot>(&FighterAutopilot::Plays);
  // Cosmetics
  r.Add<EnemyPanel>();
  r.Add<SkinsPanel>();
  r.Add<SkinChanger>();

  // Cross-scene flags, by "Owner.Name", at their start values.
  sf::FlagRegistry& f = sf::FlagRegistry::Instance();
  // The registry receives addresses, so these must be static members, whose storage lasts for the
  // whole program and not just for one scene. The strings are separate from the C++ names:
  // renaming a member does not change the name it is registered under.
  f.Register("ArcadeChoose.DJMode", &ArcadeChoose::DJMode);
  f.Register("ArcadeChoose.BoostMode", &ArcadeChoose::BoostMode);
  // DragonSpawn reads this and HardMode together with the enemy colours when it starts, so a
  // change made during a level does not alter its dragon.
  f.Register("ArcadeChoose.MediumMode", &ArcadeChoose::MediumMode);
  f.Register("ArcadeChoose.HardMode", &ArcadeChoose::HardMode);
  // Read by Rain on start; the arena has its own flag, RainModePvp, so each mode's rain is
  // switched separately.
  f.Register("ArcadeChoose.RainMode", &ArcadeChoose::RainMode);
  f.Register("EnemyPanel.GreenSkin", &EnemyPanel::GreenSkin);
  f.Register("EnemyPanel.RedSkin", &EnemyPanel::RedSkin);
  f.Register("EnemyPanel.BlueSkin", &EnemyPanel::BlueSkin);
  f.Register("EnemyPanel.OrangeSkin", &EnemyPanel::OrangeSkin);
  f.Register("SkinsPanel.def", &SkinsPanel::def);
  f.Register("SkinsPanel.sk1", &SkinsPanel::sk1);
  f.Register("SkinsPanel.sk2", &SkinsPanel::sk2);
  f.Register("SkinsPanel.sk3", &SkinsPanel::sk3);
  f.Register("SkinsPanel.sk4", &SkinsPanel::sk4);
  f.Register("SkinsPanel.sk5", &SkinsPanel::sk5);
  f.Register("Deathmatch.RainModePvp", &Deathmatch::RainModePvp);
  f.Register("Deathmatch.DifficultPvpHard", &Deathmatch::DifficultPvpHard);
  f.Register("Player.isProtectBoost", &Player::isProtectBoost);
  f.Register("PlayerPvp.isDead", &PlayerPvp::isDead);
  f.Register("PlayerPvp.ShieldPlayerPvp", &PlayerPvp::ShieldPlayerPvp);
  f.Register("EnemyPvp.ShieldEnemy", &EnemyPvp::ShieldEnemy);
  f.Register("EnemyPvp._scoreCountEnemy", &EnemyPvp::_scoreCountEnemy);
  f.Register("FoodSpawner.num", &FoodSpawner::num);
  // DragonSpawner tests this before each launch, the first included: if it is still true when a
  // level starts, no dragon flies there.
  f.Register("FoodSpawner.win", &FoodSpawner::win);
}

// The function is already passed to the app by main, so a call added here needs no change there.
void AddScenarioCommands() {
  // No game module has scenario commands of its own yet; each one that does gets a
  // line here, e.g. `deathmatch::AddScenarioCommands();`.
}

}  // namespace game

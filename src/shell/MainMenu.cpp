/*
 * Carries out the main menu's button operations, which scene files bind by the names given in
 * Describe. Start clears away music objects from play scenes, and the other methods pass requests
 * to the world, the services or the wallet.
 */
#include "shell/MainMenu.h"

#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"
#include "shell/AchivmentHelper.h"
#include "shell/Notes.h"
#include "shell/Wallet.h"

namespace game {

void MainMenu::Describe(sf::TypeBuilder<MainMenu>& t) {
  t.Method("ChooseScene", &MainMenu::ChooseScene)
      .Method("openUrl", &MainMenu::openUrl)
      .Method("Exit", &MainMenu::Exit)
      .Method("FreeMoney", &MainMenu::FreeMoney);
}

void MainMenu::Start() {
  sf::World& world = GetWorld();
  // Instances of a template carry "(Clone)" after its name; either may be absent, so each is
  // looked up and checked separately.
  if (sf::GameObject* music = world.Find("MusicArcadeS(Clone)")) world.Destroy(*music);
  if (sf::GameObject* music = world.Find("MusicArcadeSHard(Clone)")) world.Destroy(*music);
}

void MainMenu::ChooseScene(const std::string& level) { GetWorld().LoadScene(level); }

void MainMenu::openUrl(const std::string& url) {
  sf::ProgressStore& store = sf::store::Get();
  // A missing "visit" key reads as 0, so the first link opened reports the achievement and later
  // ones skip to the browser.
  if (store.GetInt("visit", 0) == 0) {
    AchivmentHelper::GetAchivment(AchivmentHelper::achiv4);
    store.SetInt("visit", 1);
    store.Save();
  }
  sf::services::Urls().Open(url);
}

void MainMenu::Exit() {
  GetWorld().RequestQuit();
  sf::services::Games().SignOut();
}

void MainMenu::FreeMoney() {
  AddToBalance("Coins", 1000);
  NoteReward("Coins", 1000);
}

}  // namespace game

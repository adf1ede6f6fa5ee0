// The music objects across scene loads: each piece of music lives on one object that
// survives loads while the next scene shares it, and is swapped when the mode changes.

#include <array>
#include <map>
#include <vector>

#include "GameFixtures.h"
#include "music/ArcadeHardMusic.h"
#include "music/ArcadeHardMusicCt.h"
#include "music/ArcadeMusic.h"
#include "music/ArcadeMusicCt.h"
#include "music/MenuMusic.h"
#include "music/MenuMusicCt.h"
#include "music/PvpMusic.h"
#include "music/PvpMusicCt.h"
#include "shell/MainMenu.h"

namespace game::test {
namespace {

constexpr std::array<const char*, 4> kMusic = {"MusicMenuS(Clone)", "MusicArcadeS(Clone)", "MusicArcadeSHard(Clone)",
                                               "MusicPvp(Clone)"};

class MusicTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    menuMusic = &Keeper<MenuMusicCt>("MusicMenuS");
    arcadeMusic = &Keeper<ArcadeMusicCt>("MusicArcadeS");
    hardMusic = &Keeper<ArcadeHardMusicCt>("MusicArcadeSHard");
    pvpMusic = &Keeper<PvpMusicCt>("MusicPvp");
    // The four scenes with the creators they carry in the game.
    AddScene("Menu", [this](sf::World& w) {
      sf::GameObject& menu = w.CreateObject("MainMenu");
      menu.AddComponent<MainMenu>();
      menu.AddComponent<MenuMusic>().music = menuMusic;
    });
    AddScene("Arcade1", [this](sf::World& w) { w.CreateObject("Music").AddComponent<ArcadeMusic>().music = arcadeMusic; });
    AddScene("Arcade1Hard",
             [this](sf::World& w) { w.CreateObject("Music").AddComponent<ArcadeHardMusic>().music = hardMusic; });
    AddScene("Arcade2", [this](sf::World& w) { w.CreateObject("Music").AddComponent<PvpMusic>().music = pvpMusic; });
  }

  template <class KeeperType>
  const sf::Template& Keeper(const char* name) {
    return world.Templates().Add(
        std::make_unique<CodeTemplate>(name, [](sf::GameObject& root) { root.AddComponent<KeeperType>(); }));
  }

  /// Id of each music object alive now (0 when there is none), and how many there are.
  std::map<std::string, sf::ObjectId> Alive() const {
    std::map<std::string, sf::ObjectId> ids;
    for (const char* name : kMusic) {
      EXPECT_LE(world.Count(name), 1) << "two copies of " << name;
      const sf::GameObject* o = world.Find(name);
      ids[name] = o ? o->Id() : 0;
    }
    return ids;
  }

  const sf::Template* menuMusic = nullptr;
  const sf::Template* arcadeMusic = nullptr;
  const sf::Template* hardMusic = nullptr;
  const sf::Template* pvpMusic = nullptr;
};

// After each load: which music objects live, and for those that live whether it is the
// same object as before the load (kept) or a new one (made).
enum class Is { None, Made, Kept };

struct Step {
  const char* scene;
  Is menu, arcade, hard, pvp;
};

TEST_F(MusicTest, EachSceneKeepsOrSwapsTheMusicAsTheGameGoes) {
  const std::vector<Step> road = {
      {"Menu", Is::Made, Is::None, Is::None, Is::None},         // first entry
      {"Menu", Is::Kept, Is::None, Is::None, Is::None},         // menu again: no second copy
      {"Arcade1", Is::None, Is::Made, Is::None, Is::None},      // the level ends the menu music
      {"Arcade1", Is::None, Is::Kept, Is::None, Is::None},      // a reloaded level keeps playing
      {"Menu", Is::Made, Is::None, Is::None, Is::None},         // back: arcade music ends, menu anew
      {"Arcade1Hard", Is::None, Is::None, Is::Made, Is::None},
      {"Arcade1Hard", Is::None, Is::None, Is::Kept, Is::None},
      {"Menu", Is::Made, Is::None, Is::None, Is::None},
      {"Arcade2", Is::None, Is::None, Is::None, Is::Made},
      {"Arcade2", Is::None, Is::None, Is::None, Is::Kept},
      {"Menu", Is::Made, Is::None, Is::None, Is::None},         // the deathmatch music ends too
      {"Arcade1", Is::None, Is::Made, Is::None, Is::None},
      {"Arcade1Hard", Is::None, Is::Kept, Is::Made, Is::None},  // the medium music outlives it
  };
  std::map<std::string, sf::ObjectId> before = Alive();
  for (std::size_t i = 0; i < road.size(); ++i) {
    const Step& step = road[i];
    SCOPED_TRACE(std::string("step ") + std::to_string(i) + ": " + step.scene);
    Enter(step.scene);
    Frames(1);  // destruction asked for in the starts is done by now
    const std::map<std::string, sf::ObjectId> now = Alive();
    const std::array<Is, 4> wanted = {step.menu, step.arcade, step.hard, step.pvp};
    for (std::size_t m = 0; m < kMusic.size(); ++m) {
      const sf::ObjectId id = now.at(kMusic[m]);
      const sf::ObjectId old = before.at(kMusic[m]);
      switch (wanted[m]) {
        case Is::None: EXPECT_EQ(id, 0u) << kMusic[m] << " should be gone"; break;
        case Is::Kept: EXPECT_TRUE(id != 0 && id == old) << kMusic[m] << " should be the same object"; break;
        case Is::Made: EXPECT_TRUE(id != 0 && id != old) << kMusic[m] << " should be a new object"; break;
      }
    }
    before = now;
  }
}

TEST_F(MusicTest, MenuMusicInTheMediumLevelDoesNothing) {
  // A level scene named "Arcade1" that carries the menu's creator.
  AddScene("Arcade1", [this](sf::World& w) { w.CreateObject("Music").AddComponent<MenuMusic>().music = menuMusic; });
  Enter("Arcade2");
  const sf::ObjectId pvp = Alive().at("MusicPvp(Clone)");
  ASSERT_NE(pvp, 0u);
  Enter("Arcade1");
  Frames(1);
  EXPECT_EQ(world.Count("MusicMenuS(Clone)"), 0);
  EXPECT_EQ(Alive().at("MusicPvp(Clone)"), pvp) << "the deathmatch music must be left alone";
}

TEST_F(MusicTest, KeepersLetTheirMusicGoInTheSceneTheyDoNotBelongTo) {
  // Music objects made by hand where their keeper does not keep them: the menu music in
  // "Arcade1", the mode music in "Menu". All of them end with the scene.
  AddScene("Arcade1", [](sf::World&) {});
  AddScene("Menu", [](sf::World&) {});
  AddScene("Arcade2", [](sf::World&) {});
  struct Case {
    const char* scene;
    const sf::Template* music;
    const char* clone;
  };
  for (const Case& c : {Case{"Arcade1", menuMusic, "MusicMenuS(Clone)"}, Case{"Menu", arcadeMusic, "MusicArcadeS(Clone)"},
                        Case{"Menu", hardMusic, "MusicArcadeSHard(Clone)"}, Case{"Menu", pvpMusic, "MusicPvp(Clone)"}}) {
    SCOPED_TRACE(std::string(c.clone) + " made in " + c.scene);
    Enter(c.scene);
    world.Instantiate(*c.music, sf::Vec3{0, 0, 0});
    Frames(1);
    ASSERT_EQ(world.Count(c.clone), 1);
    Enter("Arcade2");
    Frames(1);
    EXPECT_EQ(world.Count(c.clone), 0);
  }
}

}  // namespace
}  // namespace game::test

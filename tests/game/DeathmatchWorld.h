/*
 * Gives deathmatch tests a base class that assembles its scene by hand and keeps pointers to the
 * pieces, so a test can work the stick, move bodies and read labels directly. SetUp makes the
 * templates; MakeFighter and MakeBot then create objects, fill in the game component's fields and
 * wake the world. When the bot hunts the fighter, MakeFighter must run first, because
 * fighterObject is null until then. The members only point at objects held by the world, and
 * calling a builder twice repoints them while the earlier objects stay.
 */
#pragma once

// A small arena built in code: a floor, the fighter with its panels, labels, slider and
// stick, and the bot with its points, on real physics.

#include "ArcadeWorld.h"
#include "deathmatch/EnemyPvp.h"
#include "deathmatch/PlayerPvp.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Widgets.h"

namespace game::test {

class DeathmatchWorld : public ArcadeWorld {
 protected:
  // Box takes the layer's index, but the components' mask fields take a bit: layer 8 becomes 1u <<
  // 8 = 256, layer 9 becomes 512 and layer 14 becomes 16384.
  static constexpr int kGroundLayer = 8;
  static constexpr int kFighterLayer = 9;
  static constexpr int kBotLayer = 14;

  void SetUp() override {
    ArcadeWorld::SetUp();
    hitFX = MakeTemplate("HitFX");
    heartFX = MakeTemplate("HeartFX");
    shieldFX = MakeTemplate("ShieldFX");
    speedFX = MakeTemplate("SpeedFX");
    bombTemplate = MakeTemplate("Bomb");
  }

  /// A floor whose top is at y = 0, 60 m wide.
  void Floor() { Box("Ground", {0, -0.5f}, sf::physics::BodyType::Static, {60, 1}, kGroundLayer); }

  // The label sits on a child of `parent`, so the score belongs to the play panel and the four end
  // labels to the lose panel.
  sf::Label& MakeLabel(const std::string& name, sf::GameObject& parent) {
    return world.CreateObject(name, &parent).AddComponent<sf::Label>();
  }

  /// The fighter (a 0.8 x 1.5 box, 1 kg): at y = 0.75 it stands on the floor.
  PlayerPvp& MakeFighter(sf::Vec2 at, float gravityScale = 1.0f, const std::string& tag = "PlayerPvp") {
    sf::GameObject& canvas = world.CreateObject("Canvas");
    stick = &world.CreateObject("Joystick", &canvas).AddComponent<sf::Joystick>();
    slider = &world.CreateObject("HealthBar", &canvas).AddComponent<sf::Slider>();
    slider->maxValue = 5.0f;
    playPanel = &world.CreateObject("PlayPanel", &canvas);
    losePanel = &world.CreateObject("LosePanel", &canvas);
    losePanel->SetActive(false);
    scoreText = &MakeLabel("Score", *playPanel);
    finalPlayer = &MakeLabel("FinalPlayer", *losePanel);
    finalEnemy = &MakeLabel("FinalEnemy", *losePanel);
    finalResult = &MakeLabel("FinalResult", *losePanel);
    trophyText = &MakeLabel("Trophies", *losePanel);
    dragonWave = &world.CreateObject("DragonWave");
    dragonWave->SetActive(false);

    fighterObject = &Box("Player", at, sf::physics::BodyType::Dynamic, {0.8f, 1.5f}, kFighterLayer);
    fighterObject->SetTag(tag);
    fighterBody = fighterObject->GetComponent<sf::physics::Rigidbody2D>();
    fighterAnimator = &fighterObject->AddComponent<sf::anim::Animator>();
    fighterObject->AddComponent<sf::audio::AudioSource>().playOnAwake = false;
    sf::GameObject& feet = world.CreateObject("GroundChecker", fighterObject);
    // With the fighter's centre at y = 0.75 this point lies at -0.05, just inside the floor. A
    // circle of radius 0.15 around it spans -0.2 to 0.1, so it leaves the floor once the fighter
    // has risen more than 0.2.
    feet.GetTransform().SetLocalPosition(sf::Vec3{0, -0.8f, 0});
    sf::GameObject& reach = world.CreateObject("AttackPos", fighterObject);
    // The point is 0.7 right of the centre, past the box's half width of 0.4. With the range of
    // 0.8 set below, a circle there spans x from -0.1 to 1.5 relative to the fighter.
    reach.GetTransform().SetLocalPosition(sf::Vec3{0.7f, 0, 0});
    fighterShield = &world.CreateObject("Shield", fighterObject);
    fighterShield->SetActive(false);
    for (int i = 0; i < 5; ++i) {
      points[i] = &world.CreateObject("BombPoint" + std::to_string(i + 1));
      // The points stand at x = -8, -4, 0, 4 and 8, all at y = 30, high above the floor and inside
      // its width.
      points[i]->GetTransform().SetPosition(sf::Vec3{-8.0f + 4.0f * static_cast<float>(i), 30, 0});
    }

    fighter = &fighterObject->AddComponent<PlayerPvp>();
    fighter->_jumpForce = 8.0f;
    // `feet` is a reference to an object in the world, so its address stays usable after this
    // method returns.
    fighter->_groundChecker = &feet;
    fighter->_joysrick = stick;
    fighter->_checkRadius = 0.15f;
    fighter->whatIsGround.bits = 1u << kGroundLayer;
    fighter->_slider = slider;
    fighter->LosePanel = losePanel;
    fighter->PlayPanel = playPanel;
    fighter->hit.name = "hit";
    fighter->_speedBoost.name = "speed";
    fighter->_helthPick.name = "pick";
    fighter->_protectBoost.name = "protect";
    fighter->_bombWave.name = "wave";
    fighter->_attackPos = &reach;
    fighter->_attackRange = 0.8f;
    fighter->isEnemy.bits = 1u << kBotLayer;
    fighter->Damage = 1;
    fighter->DragonWaveObject = dragonWave;
    fighter->_dragonTimer = 4.0f;
    fighter->_intervalBomb = 1.0f;
    fighter->Point1 = points[0];
    fighter->Point2 = points[1];
    fighter->Point3 = points[2];
    fighter->Point4 = points[3];
    fighter->Point5 = points[4];
    fighter->Bomb = bombTemplate;
    fighter->_hitFX = hitFX;
    fighter->_heartFX = heartFX;
    fighter->_speedBoostFX = speedFX;
    fighter->_scoreText = scoreText;
    fighter->_shieldSprite = fighterShield;
    fighter->_shieldFX = shieldFX;
    fighter->_finalScorePlayer = finalPlayer;
    fighter->_finalScoreEnemy = finalEnemy;
    fighter->_finalResult = finalResult;
    fighter->_scoreToWin = 300;
    fighter->_trophyText = trophyText;
    fighter->_soundLose.name = "crack";
    fighter->_soundWin.name = "open";
    // The fields are filled in before this call, so start-up code that runs on waking finds its
    // references in place. Mass and gravity are written afterwards and so have the last word.
    world.Wake();
    // At 1 kg an impulse and the speed change it causes have the same number, which keeps expected
    // speeds easy to work out.
    fighterBody->SetMass(1.0f);
    fighterBody->SetGravityScale(gravityScale);
    return *fighter;
  }

  /// The bot (a 1.2 x 1.5 box, 1 kg) hunting `target`; its schedule waits `interval`.
  EnemyPvp& MakeBot(sf::Vec2 at, sf::GameObject* target, float gravityScale = 1.0f, float interval = 1000.0f) {
    botObject = &Box("Bot", at, sf::physics::BodyType::Dynamic, {1.2f, 1.5f}, kBotLayer);
    botObject->SetTag("EnemyPvp");
    botBody = botObject->GetComponent<sf::physics::Rigidbody2D>();
    botAnimator = &botObject->AddComponent<sf::anim::Animator>();
    botObject->AddComponent<sf::audio::AudioSource>().playOnAwake = false;
    sf::GameObject& feet = world.CreateObject("GroundCheck", botObject);
    feet.GetTransform().SetLocalPosition(sf::Vec3{0, -0.8f, 0});
    sf::GameObject& reach = world.CreateObject("AttackPos", botObject);
    // Mirrors the fighter's reach to the left: with a range of 0.8 it spans x from -1.5 to 0.1
    // relative to the bot, whose half width is 0.6.
    reach.GetTransform().SetLocalPosition(sf::Vec3{-0.7f, 0, 0});
    botShield = &world.CreateObject("BotShield", botObject);
    botShield->SetActive(false);
    respawnPoint = &world.CreateObject("RespawnPoint");
    // At y = 0.75 a box 1.5 high rests exactly on the floor, and x = 20 is still inside the
    // floor's right edge at 30.
    respawnPoint->GetTransform().SetPosition(sf::Vec3{20, 0.75f, 0});
    respawning = &world.CreateObject("Respawning");
    respawningText = &respawning->AddComponent<sf::Label>();
    respawning->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      chests[i] = &world.CreateObject("ChestPoint" + std::to_string(i + 1));
      // The chest points stand at x = -10, 0 and 10, at the bot's own standing height.
      chests[i]->GetTransform().SetPosition(sf::Vec3{-10.0f + 10.0f * static_cast<float>(i), 0.75f, 0});
    }
    bot = &botObject->AddComponent<EnemyPvp>();
    bot->Player = target;
    bot->Health = 5;
    bot->_hitFx = hitFX;
    bot->_heartFX = heartFX;
    bot->_hitAS.name = "crack";
    bot->_speedAS.name = "speed";
    // This name is shared with _bombWave below, so a check for "wave" alone cannot tell which of
    // the two was used.
    bot->_bombSpawnAS.name = "wave";
    bot->_helthPickFX.name = "pick";
    bot->_protectBoost.name = "protect";
    bot->_bombWave.name = "wave";
    bot->_whatIsGround.bits = 1u << kGroundLayer;
    bot->_groundRange = 0.15f;
    bot->_groundCheck = &feet;
    bot->_durationAgressive = 3.0f;
    // The long default keeps the schedule out of tests that do not ask for it; a test of the
    // schedule passes a short interval.
    bot->_intervalAgressive = interval;
    bot->_chestPoints1 = chests[0];
    bot->_chestPoints2 = chests[1];
    bot->_chestPoints3 = chests[2];
    bot->Bomb = bombTemplate;
    bot->_intervalBomb = 1.0f;
    bot->Damage = 1;
    bot->isPlayer.bits = 1u << kFighterLayer;
    bot->_attackPos = &reach;
    bot->_attackRange = 0.8f;
    bot->_shieldSprite = botShield;
    bot->_shieldFX = shieldFX;
    bot->_respawnInterval = 5.0f;
    bot->_respawnPoint = respawnPoint;
    // The field takes the whole object, which starts inactive; the fixture's respawningText is the
    // label on that same object.
    bot->_respawningText = respawning;
    world.Wake();
    botBody->SetMass(1.0f);
    botBody->SetGravityScale(gravityScale);
    return *bot;
  }

  /// A floating box with `tag` on `on`, so that their contact begins at the next step.
  sf::GameObject& PickupOn(sf::GameObject& on, const std::string& tag) {
    const sf::Vec3 p = on.GetTransform().Position();
    // Both boxes share a centre, so they overlap from the start. Layer 12 is in none of the masks
    // set above, so the pickup counts neither as ground nor as a target.
    sf::GameObject& pickup = Box(tag + "Pickup", {p.x, p.y}, sf::physics::BodyType::Dynamic, {0.5f, 0.5f}, 12);
    // Without gravity the pickup stays where it was put instead of dropping away before the
    // contact.
    pickup.GetComponent<sf::physics::Rigidbody2D>()->SetGravityScale(0.0f);
    pickup.SetTag(tag);
    return pickup;
  }

  // Names must match in full, so "Bomb" and "Bomb(Clone)" are counted apart. Objects already
  // destroyed but still listed are skipped; inactive ones are not filtered out.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& o : world.Objects())
      if (!o->IsDestroyed() && o->Name() == name) ++n;
    return n;
  }

  const sf::Template* hitFX = nullptr;
  const sf::Template* heartFX = nullptr;
  const sf::Template* shieldFX = nullptr;
  const sf::Template* speedFX = nullptr;
  const sf::Template* bombTemplate = nullptr;
  // Null until MakeFighter has run, as are the other fighter and panel pointers.
  sf::GameObject* fighterObject = nullptr;
  sf::GameObject* fighterShield = nullptr;
  sf::GameObject* playPanel = nullptr;
  sf::GameObject* losePanel = nullptr;
  sf::GameObject* dragonWave = nullptr;
  sf::GameObject* points[5] = {};
  sf::physics::Rigidbody2D* fighterBody = nullptr;
  sf::anim::Animator* fighterAnimator = nullptr;
  sf::Joystick* stick = nullptr;
  sf::Slider* slider = nullptr;
  sf::Label* scoreText = nullptr;
  sf::Label* finalPlayer = nullptr;
  sf::Label* finalEnemy = nullptr;
  sf::Label* finalResult = nullptr;
  sf::Label* trophyText = nullptr;
  PlayerPvp* fighter = nullptr;
  // Null until MakeBot has run, as are the bot's other pointers below.
  sf::GameObject* botObject = nullptr;
  sf::GameObject* botShield = nullptr;
  sf::GameObject* respawnPoint = nullptr;
  sf::GameObject* respawning = nullptr;
  sf::Label* respawningText = nullptr;
  sf::GameObject* chests[3] = {};
  sf::physics::Rigidbody2D* botBody = nullptr;
  sf::anim::Animator* botAnimator = nullptr;
  EnemyPvp* bot = nullptr;
};

}  // namespace game::test

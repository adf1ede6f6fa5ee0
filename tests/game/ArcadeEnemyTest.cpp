// Walking enemies and standing hazards against the arcade hero: their speeds, what a
// touch does by tag and shield, the pushes along the enemy's own axes, the shield kill
// and the hurt in every step of a lasting contact.

#include <cctype>

#include "ArcadeWorld.h"
#include "arcade/Enemy.h"
#include "arcade/Player.h"
#include "arcade/enemyRight.h"

namespace game::test {
namespace {

using sf::physics::BodyType;
using sf::physics::Rigidbody2D;

constexpr int kDamage = 3;

// Builds walkers and targets that mostly stand far apart, so that a test can call a contact hook
// itself and see the effect of exactly one touch. MakeTarget sets player and shield only when a
// hero is asked for; otherwise they stay null.
class EnemyTest : public ArcadeWorld {
 protected:
  /// A walking enemy (1 kg box, no gravity while walking).
  enemyRight& MakeWalker(sf::Vec2 at, float speed = 5.0f, bool turned = false) {
    sf::GameObject& o = Box("TRex", at, BodyType::Dynamic);
    o.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    // A half turn reverses the enemy's own sideways axis, so a push of -6 becomes 6 while the
    // upward part stays 4.
    o.GetTransform().SetLocalYaw(turned ? 180.0f : 0.0f);
    o.AddComponent<sf::anim::Animator>();
    o.AddComponent<sf::audio::AudioSource>().playOnAwake = false;
    auto& e = o.AddComponent<enemyRight>();
    e._damage = kDamage;
    e._speed = speed;
    e._destroyProtect.name = "crack";
    world.Wake();
    return e;
  }

  /// A 1 kg floating body tagged `tag`, with the hero's component when `hero` is set
  /// (health 10, shield shown while the flag is up).
  sf::GameObject& MakeTarget(const std::string& tag, bool hero, float mass = 1.0f) {
    sf::GameObject& o = Box("Player", {0, 0}, BodyType::Dynamic);
    o.SetTag(tag);
    auto* body = o.GetComponent<Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetMass(mass);
    if (hero) {
      shield = &world.CreateObject("Shield", &o);
      // The shield copies the static flag at this moment, so a test sets isProtectBoost before it
      // makes the hero.
      shield->SetActive(Player::isProtectBoost);
      player = &o.AddComponent<Player>();
      player->Health = 10.0f;
      player->_shield = shield;
      world.Wake();
    }
    return o;
  }

  // Only the other object is filled in; the remaining contact fields keep their defaults.
  static sf::Contact Touch(sf::GameObject& other) {
    sf::Contact c;
    c.other = &other;
    return c;
  }

  Player* player = nullptr;
  sf::GameObject* shield = nullptr;
};

TEST_F(EnemyTest, EachWalkerGoesTowardMinusXAtItsOwnSpeed) {
  std::vector<enemyRight*> walkers;
  // Every second walker is turned round, which shows that the walk follows the world's axis and
  // not the enemy's own.
  for (int i = 0; i < 300; ++i) walkers.push_back(&MakeWalker({0, 2.0f * static_cast<float>(i)}, 5.0f, i % 2 == 1));
  Frames(3);
  float slowest = 100.0f;
  float fastest = 0.0f;
  for (enemyRight* w : walkers) {
    const sf::Vec2 v = w->Object().GetComponent<Rigidbody2D>()->Velocity();
    EXPECT_GE(-v.x, 4.5f);
    EXPECT_LE(-v.x, 7.0f);
    // The walker was made with a speed of 5, but by now _speed holds its own value from the range,
    // and the body must move at just that.
    EXPECT_FLOAT_EQ(-v.x, w->_speed);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    slowest = std::min(slowest, -v.x);
    fastest = std::max(fastest, -v.x);
  }
  // If the speeds spread evenly over 4.5 to 7, one walker lands within 0.1 of a given end with a
  // chance of 4%, so 300 walkers all miss it only about 5 times in a million.
  EXPECT_LT(slowest, 4.6f);
  EXPECT_GT(fastest, 6.9f);
}

enum class Hook { Begin, Stay };

// One row of the touch table. The push is the velocity expected straight after the touch of a
// target at rest, and healthLost is compared only when the target is a hero.
struct TouchCase {
  const char* what;
  Hook hook;
  const char* scene;
  const char* tag;
  bool hero;
  bool shielded;
  bool turned;
  int healthLost;
  sf::Vec2 push;
  bool enemyDies;
};

class WalkerTouchTest : public EnemyTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(WalkerTouchTest, WhatATouchDoes) {
  const TouchCase& c = GetParam();
  AddScene(c.scene, [](sf::World&) {});
  // The active scene is part of the rule: the same lasting contact hurts in "Arcade1" but not in
  // "Arcade2". It is entered before the objects are made.
  ASSERT_TRUE(world.LoadSceneNow(c.scene));
  Player::isProtectBoost = c.shielded;
  // At 20 units from the target the walker cannot reach it in the single frame that follows, so
  // the hook called below is the only touch.
  enemyRight& walker = MakeWalker({20, 0}, 5.0f, c.turned);
  sf::GameObject& target = MakeTarget(c.tag, c.hero);
  Frames(1);
  auto* body = target.GetComponent<Rigidbody2D>();
  // Clears whatever the first frame gave the body, so that the velocity read later is the push
  // alone.
  body->SetVelocity({0, 0});

  if (c.hook == Hook::Begin)
    walker.OnContactBegin(Touch(target));
  else
    walker.OnContactStay(Touch(target));

  EXPECT_NEAR(body->Velocity().x, c.push.x, 1e-4f);
  EXPECT_NEAR(body->Velocity().y, c.push.y, 1e-4f);
  // Without a hero, player is null and there is no health to read.
  if (c.hero) {
    EXPECT_FLOAT_EQ(player->Health, 10.0f - static_cast<float>(c.healthLost));
  }
  EXPECT_EQ(walker.isDead, c.enemyDies);
  EXPECT_EQ(Player::isProtectBoost, c.shielded && !c.enemyDies) << "only a shield kill clears the flag";
  if (c.hero && c.shielded) {
    EXPECT_EQ(shield->ActiveSelf(), !c.enemyDies);
  }
  EXPECT_EQ(Heard("crack"), c.enemyDies ? 1 : 0);
}

// A first touch hurts in both scenes tried. A lasting one hurts in "Arcade1" and "Arcade1Hard",
// while in "Arcade2" only the shield kill is left of it. The tag and the hero's component are both
// needed for any effect.
INSTANTIATE_TEST_SUITE_P(
    Rules, WalkerTouchTest,
    ::testing::Values(
        TouchCase{"hurt", Hook::Begin, "Arcade1", "Player", true, false, false, kDamage, {-6, 4}, false},
        TouchCase{"hurt by a turned enemy", Hook::Begin, "Arcade1", "Player", true, false, true, kDamage, {6, 4}, false},
        TouchCase{"shield kill", Hook::Begin, "Arcade1", "Player", true, true, false, 0, {0, 0}, true},
        TouchCase{"tag without the hero", Hook::Begin, "Arcade1", "Player", false, false, false, 0, {0, 0}, false},
        TouchCase{"shield, tag without the hero", Hook::Begin, "Arcade1", "Player", false, true, false, 0, {0, 0}, false},
        TouchCase{"untagged", Hook::Begin, "Arcade1", "Untagged", true, false, false, 0, {0, 0}, false},
        TouchCase{"food", Hook::Begin, "Arcade1", "Food", true, true, false, 0, {0, 0}, false},
        TouchCase{"arena begin", Hook::Begin, "Arcade2", "Player", true, false, false, kDamage, {-6, 4}, false},
        TouchCase{"stay hurt", Hook::Stay, "Arcade1", "Player", true, false, false, kDamage, {-6, 4}, false},
        TouchCase{"stay hurt, turned", Hook::Stay, "Arcade1Hard", "Player", true, false, true, kDamage, {6, 4}, false},
        TouchCase{"stay shield kill", Hook::Stay, "Arcade1", "Player", true, true, false, 0, {0, 0}, true},
        TouchCase{"stay without the hero", Hook::Stay, "Arcade1", "Player", false, false, false, 0, {0, 0}, false},
        TouchCase{"stay untagged", Hook::Stay, "Arcade1", "Untagged", true, false, false, 0, {0, 0}, false},
        TouchCase{"arena stay: not the hero's rule", Hook::Stay, "Arcade2", "Player", true, false, false, 0, {0, 0},
                  false},
        TouchCase{"arena stay, shield kill", Hook::Stay, "Arcade2", "Player", true, true, false, 0, {0, 0}, true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "stay hurt, turned" becomes
      // stay_hurt__turned. The descriptions must still differ after this. The cast is needed
      // because isalnum is undefined for negative char values.
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(EnemyTest, AShieldKillDropsTheEnemyAndTheNextOneHurtsAgain) {
  Player::isProtectBoost = true;
  enemyRight& first = MakeWalker({20, 0});
  enemyRight& second = MakeWalker({30, 0});
  sf::GameObject& hero = MakeTarget("Player", true);
  Frames(5);
  sf::GameObject& dying = first.Object();
  // The id is kept because the reference dangles once the object is destroyed, while resolving the
  // id then simply gives null.
  const sf::ObjectId dyingId = dying.Id();
  auto* body = dying.GetComponent<Rigidbody2D>();

  first.OnContactBegin(Touch(hero));
  const double died = Now();
  EXPECT_TRUE(dying.GetComponent<sf::anim::Animator>()->GetBool("deadEnemy"));
  EXPECT_FALSE(dying.GetComponent<sf::physics::BoxCollider2D>()->Enabled());
  EXPECT_EQ(body->Type(), BodyType::Dynamic);
  // MakeWalker set the gravity scale to 0, so the 1 here comes from the death and is what makes
  // the body fall.
  EXPECT_FLOAT_EQ(body->GravityScale(), 1.0f);
  EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);
  EXPECT_FALSE(shield->ActiveSelf());
  EXPECT_FLOAT_EQ(player->Health, 10.0f);

  Frames(30);
  EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f) << "a dead enemy no longer walks";
  EXPECT_LT(body->Velocity().y, -3.0f) << "it falls under gravity";

  // The first kill used up the flag, so this touch is an ordinary hurt: 10 - 3 leaves 7.
  second.OnContactBegin(Touch(hero));
  EXPECT_FLOAT_EQ(player->Health, 10.0f - kDamage);
  EXPECT_FALSE(second.isDead);

  // The body is removed 4 s after the death; looking 0.1 s before and after pins that delay down.
  RunUntil(died + 3.9);
  EXPECT_NE(world.Resolve(dyingId), nullptr);
  RunUntil(died + 4.1);
  EXPECT_EQ(world.Resolve(dyingId), nullptr);
}

TEST_F(EnemyTest, ALivingHeroKeepsTheUpwardPushOnlyForLongerThanAStep) {
  enemyRight& walker = MakeWalker({20, 0});
  sf::GameObject& hero = MakeTarget("Player", true);
  Frames(1);
  auto* body = hero.GetComponent<Rigidbody2D>();
  body->SetVelocity({0, 0});
  walker.OnContactBegin(Touch(hero));
  // MakeTarget switched gravity off, so nothing wears down the upward 4 during these frames.
  Frames(3);
  EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f) << "the hero's own steering replaces the sideways push";
  EXPECT_NEAR(body->Velocity().y, 4.0f, 1e-4f);
}

TEST_F(EnemyTest, ALastingContactHurtsInEveryPhysicsStep) {
  sf::GameObject& hero = MakeTarget("Player", true, 1000.0f);  // too heavy to be pushed away
  // Far more than the steps below can take at 1 each, so the hero does not die while they are
  // counted.
  player->Health = 1000.0f;
  hero.GetTransform().SetPosition(sf::Vec3{0, 0, 0});
  enemyRight& walker = MakeWalker({1.5f, 0}, 4.0f);
  walker._damage = 1;
  // Stops at the first hurt, and gives up after 120 frames if the walker never arrives.
  for (int i = 0; i < 120 && player->Health == 1000.0f; ++i) Frames(1);
  ASSERT_LT(player->Health, 1000.0f) << "the walker reached the hero";
  const float health = player->Health;
  // Counted in physics steps, not frames, because a frame can hold none, one or several of them.
  // With a damage of 1, the health lost equals the number of steps in contact.
  const std::uint64_t steps = world.Time().fixedStepCount;
  Frames(30);
  EXPECT_FLOAT_EQ(health - player->Health, static_cast<float>(world.Time().fixedStepCount - steps));
}

// One row of the hazard table; flagAfter is the state of the shield flag once the touch is over.
struct HazardCase {
  const char* tag;
  bool hero;
  bool shielded;
  int healthLost;
  sf::Vec2 push;
  bool flagAfter;
};

class HazardTouchTest : public EnemyTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(HazardTouchTest, TheHazardPushesAndNeverDies) {
  const HazardCase& c = GetParam();
  Player::isProtectBoost = c.shielded;
  sf::GameObject& cactus = Box("Cactus", {20, 0}, BodyType::Static);
  auto& hazard = cactus.AddComponent<Enemy>();
  hazard._damage = 2;
  world.Wake();
  sf::GameObject& target = MakeTarget(c.tag, c.hero);
  Frames(1);
  auto* body = target.GetComponent<Rigidbody2D>();
  body->SetVelocity({0, 0});

  hazard.OnContactBegin(Touch(target));
  EXPECT_NEAR(body->Velocity().x, c.push.x, 1e-4f);
  EXPECT_NEAR(body->Velocity().y, c.push.y, 1e-4f);
  if (c.hero) {
    EXPECT_FLOAT_EQ(player->Health, 10.0f - static_cast<float>(c.healthLost));
  }
  EXPECT_EQ(Player::isProtectBoost, c.flagAfter);
  if (c.hero && c.shielded) {
    EXPECT_EQ(shield->ActiveSelf(), c.flagAfter);
  }
  // Later than the delays after which a killed walker (4 s) or a hazard out of health (3 s) is
  // removed, so a removal started by the touch would show.
  RunUntil(6.0);
  EXPECT_NE(world.Resolve(cactus.Id()), nullptr);
}

// An unshielded hero loses 2 health and is thrown straight up. A shielded one loses the shield
// instead and is pushed aside as well. Without the tag or the hero's component, the flag and the
// velocity stay as they were.
INSTANTIATE_TEST_SUITE_P(Rules, HazardTouchTest,
                         ::testing::Values(HazardCase{"Player", true, false, 2, {0, 7}, false},
                                           HazardCase{"Player", true, true, 0, {-4, 6}, false},
                                           HazardCase{"Player", false, true, 0, {0, 0}, true},
                                           HazardCase{"Player", false, false, 0, {0, 0}, false},
                                           HazardCase{"Untagged", true, true, 0, {0, 0}, true}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {c.tag, NamePart("hero", c.hero), NamePart("shielded", c.shielded)});
                         });

TEST_F(EnemyTest, AHazardGoesThreeSecondsAfterItsHealthRunsOut) {
  sf::GameObject& cactus = world.CreateObject("Cactus");
  auto& hazard = cactus.AddComponent<Enemy>();
  hazard._health = 3;
  const sf::ObjectId id = cactus.Id();
  Frames(1);
  // Leaves 3 - 2 = 1 health. The object still exists at 5 s, longer than the 3 s delay, so this
  // hit started no removal.
  hazard.takeDamage(2);
  RunUntil(5.0);
  ASSERT_NE(world.Resolve(id), nullptr);
  // Brings the health to 0 at 5 s, so the object must go between 7.9 and 8.1 s.
  hazard.takeDamage(1);
  RunUntil(7.9);
  EXPECT_NE(world.Resolve(id), nullptr);
  RunUntil(8.1);
  EXPECT_EQ(world.Resolve(id), nullptr);
}

}  // namespace
}  // namespace game::test

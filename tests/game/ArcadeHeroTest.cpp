// The arcade hero on a small level built in code: running under the stick, the ground
// test, jumps, damage, the loss counter and pickups.

#include "ArcadeWorld.h"
#include "arcade/ArcadeChoose.h"
#include "arcade/Player.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Widgets.h"

namespace game::test {
namespace {

using sf::physics::BodyType;

// A layer's index, not a mask: the ground mask is 1 << 8 = 256.
constexpr int kGroundLayer = 8;
// The hero's mass is set to 1, so an impulse of 6 from rest gives an upward speed of 6.
constexpr float kJumpForce = 6.0f;

// Builds a hero with the parts that Player needs and drives it through the stick, through contacts
// or by calling its methods directly. SetUp makes the effect templates first, and MakeHero wires
// them in and wakes the world but runs no frame, so tests can still change fields before Player's
// start code reads them. Frames or RunUntil then move the clock, on which boosts, effects and the
// removal after death depend.
class HeroTest : public ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    hitFX = MakeTemplate("HitFX");
    speedFX = MakeTemplate("SpeedFX");
    shieldFX = MakeTemplate("ShieldFX");
  }

  /// Ground whose top is at y = 0, 60 m wide.
  void Ground(int layer = kGroundLayer) { Box("Ground", {0, -0.5f}, BodyType::Static, {60, 1}, layer); }

  /// The hero (1 x 1 box, 1 kg) with its panels, slider, stick and shield; its feet are
  /// at y - 0.5, so at y = 0.5 it stands on the ground.
  Player& MakeHero(sf::Vec2 at, float gravityScale = 1.0f, float health = 5.0f) {
    sf::GameObject& canvas = world.CreateObject("Canvas");
    stick = &world.CreateObject("Joystick", &canvas).AddComponent<sf::Joystick>();
    slider = &world.CreateObject("HealthBar", &canvas).AddComponent<sf::Slider>();
    slider->maxValue = 5.0f;
    // Neither the full value nor the health, so the change made when the hero starts can be seen.
    slider->value = 1.0f;
    playPanel = &world.CreateObject("PlayPanel", &canvas);
    losePanel = &world.CreateObject("LosePanel", &canvas);
    losePanel->SetActive(false);
    boostSpawner = &world.CreateObject("BoostSpawner");
    // Off at first, so that finding it active shows that the boost option switched it on.
    boostSpawner->SetActive(false);

    hero = &world.CreateObject("Player");
    hero->SetTag("Player");
    hero->GetTransform().SetPosition(sf::Vec3{at.x, at.y, 0});
    body = &hero->AddComponent<sf::physics::Rigidbody2D>();
    hero->AddComponent<sf::physics::BoxCollider2D>();
    animator = &hero->AddComponent<sf::anim::Animator>();
    hero->AddComponent<sf::audio::AudioSource>().playOnAwake = false;
    sf::GameObject& feet = world.CreateObject("GroundCheck", hero);
    // The check point is 0.05 below the feet. With the radius of 0.2 its circle reaches from 0.15
    // above the feet to 0.25 below them, so a hero standing at y = 0.5 overlaps the ground at y =
    // 0.
    feet.GetTransform().SetLocalPosition(sf::Vec3{0, -0.55f, 0});
    shield = &world.CreateObject("Shield", hero);
    // Raised above the hero's centre, so that an effect placed at the shield can be told from one
    // placed at the hero.
    shield->GetTransform().SetLocalPosition(sf::Vec3{0, 0.25f, 0});
    shield->SetActive(false);

    player = &hero->AddComponent<Player>();
    player->_jumpForce = kJumpForce;
    player->_groundChecker = &feet;
    player->Health = health;
    player->_joysrick = stick;
    player->_checkRadius = 0.2f;
    player->whatIsGround.bits = 1u << kGroundLayer;
    player->_slider = slider;
    player->LosePanel = losePanel;
    player->PlayPanel = playPanel;
    player->BoostSpawner = boostSpawner;
    player->hit.name = "hit";
    player->pick.name = "pick";
    player->_speedBoost.name = "speed";
    player->_protectBoost.name = "protect";
    player->extraJumpsValue = 2;
    player->_shield = shield;
    player->_shieldFX = shieldFX;
    player->_speedBoostFX = speedFX;
    player->_hitFX = hitFX;
    world.Wake();
    // Keeps the box upright, since a contact that tipped it would also move the ground check.
    body->SetFixedRotation(true);
    body->SetMass(1.0f);
    body->SetGravityScale(gravityScale);
    return *player;
  }

  /// A floating box with `tag` over the hero, so that their contact begins at the next
  /// step (a moving body, since a resting hero sleeps and static boxes do not wake it).
  sf::GameObject& PickupOnHero(const std::string& tag) {
    const sf::Vec3 p = hero->GetTransform().Position();
    sf::GameObject& pickup = Box(tag + "Pickup", {p.x, p.y}, BodyType::Dynamic, {0.5f, 0.5f});
    // Without gravity the pickup stays at the hero's place instead of falling away before the
    // contact.
    pickup.GetComponent<sf::physics::Rigidbody2D>()->SetGravityScale(0.0f);
    pickup.SetTag(tag);
    return pickup;
  }

  /// Runs frames until the object is gone (at most 30 frames).
  void UntilGone(sf::ObjectId id) {
    // The bound stops a pickup that is not taken from hanging the test. The ASSERT below leaves
    // this helper alone; the calling test carries on after a failure.
    for (int i = 0; i < 30 && world.Resolve(id); ++i) Frames(1);
    ASSERT_EQ(world.Resolve(id), nullptr);
  }

  const sf::Template* hitFX = nullptr;
  const sf::Template* speedFX = nullptr;
  const sf::Template* shieldFX = nullptr;
  // These are plain pointers to things that live in the world. The hero is removed 3 s after its
  // death, so hero, body, animator and player may not be used after that.
  sf::GameObject* hero = nullptr;
  sf::GameObject* shield = nullptr;
  sf::GameObject* playPanel = nullptr;
  sf::GameObject* losePanel = nullptr;
  sf::GameObject* boostSpawner = nullptr;
  sf::physics::Rigidbody2D* body = nullptr;
  sf::anim::Animator* animator = nullptr;
  sf::Joystick* stick = nullptr;
  sf::Slider* slider = nullptr;
  Player* player = nullptr;
};

struct StickCase {
  float before;  // held first for a few frames (0: not at all)
  float axis;
  float velocityX;
  bool running;
  float yaw;
};

class HeroStickTest : public HeroTest, public ::testing::WithParamInterface<StickCase> {};

// The stick is mirrored: a positive axis drives the hero towards -x at 8 m/s and turns it to yaw
// 180. Beyond the dead zone the speed does not grow with the axis, as 0.21 and 1.0 both give 8.
TEST_P(HeroStickTest, DeadZoneDirectionAndFacing) {
  const StickCase& c = GetParam();
  // High up and without gravity, nothing but the stick acts on the body.
  MakeHero({0, 5}, 0.0f);
  Frames(1);
  if (c.before != 0.0f) {
    // Running first gives the hero a speed and a facing, so a stop can be told from a hero that
    // has not moved yet.
    stick->SetAxes(c.before, 0);
    Frames(5);
  }
  stick->SetAxes(c.axis, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(body->Velocity().x, c.velocityX);
  EXPECT_EQ(animator->GetBool("isRunning"), c.running);
  EXPECT_FLOAT_EQ(hero->GetTransform().LocalYaw(), c.yaw);
}

// An axis of exactly 0.2 still lies in the dead zone and 0.21 lies outside it. In the first row
// -0.5 turns the hero to yaw 0, then 0.2 stops it without turning it to 180. The last row shows
// the same facing kept when the stick is let go.
INSTANTIATE_TEST_SUITE_P(Axes, HeroStickTest,
                         ::testing::Values(StickCase{-0.5f, 0.2f, 0.0f, false, 0.0f},    // stops, keeps facing +x
                                           StickCase{0.5f, -0.2f, 0.0f, false, 180.0f},  // stops, keeps facing -x
                                           StickCase{0.0f, 0.21f, -8.0f, true, 180.0f},
                                           StickCase{0.0f, -0.21f, 8.0f, true, 0.0f},
                                           StickCase{-1.0f, 1.0f, -8.0f, true, 180.0f},  // turns round
                                           StickCase{1.0f, -1.0f, 8.0f, true, 0.0f}, StickCase{1.0f, 0.0f, 0.0f, false, 180.0f}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {"before", NamePart(c.before), "axis", NamePart(c.axis)});
                         });

// The boost raises the speed from 8 to 14. A second pickup at 3 s plays its sound, but the speed
// drops at 5 s, not at 8 s as it would if the time had started again.
TEST_F(HeroTest, SpeedBoostLastsFiveSecondsFromTheFirstPickup) {
  MakeHero({0, 5}, 0.0f);
  stick->SetAxes(0.5f, 0);
  Frames(2);
  ASSERT_FLOAT_EQ(body->Velocity().x, -8.0f);

  UntilGone(PickupOnHero("Speed").Id());
  const double t0 = Now();
  // One more frame lets the hero's update write the boosted speed to the body.
  Frames(1);
  EXPECT_FLOAT_EQ(body->Velocity().x, -14.0f);
  EXPECT_EQ(Heard("speed"), 1);
  ASSERT_EQ(world.Count("SpeedFX(Clone)"), 1);
  // Kept by id, because the second pickup makes another effect with the same name.
  const sf::ObjectId firstFX = world.Find("SpeedFX(Clone)")->Id();

  RunUntil(t0 + 3.0);
  UntilGone(PickupOnHero("Speed").Id());
  EXPECT_EQ(Heard("speed"), 2);
  RunUntil(t0 + 3.9);
  EXPECT_NE(world.Resolve(firstFX), nullptr);
  RunUntil(t0 + 4.1);
  EXPECT_EQ(world.Resolve(firstFX), nullptr) << "the boost effect lives 4 s";
  RunUntil(t0 + 4.9);
  EXPECT_FLOAT_EQ(body->Velocity().x, -14.0f);
  RunUntil(t0 + 5.1);
  EXPECT_FLOAT_EQ(body->Velocity().x, -8.0f) << "the second pickup did not extend the first boost";
  // Just before 8 s, when the second pickup's own five seconds would end, the speed is still the
  // normal one.
  RunUntil(t0 + 7.9);
  EXPECT_FLOAT_EQ(body->Velocity().x, -8.0f);
}

struct GroundCase {
  int groundLayer;
  // Bit n stands for layer n.
  std::uint32_t mask;
  bool grounded;
};

class HeroGroundTest : public HeroTest, public ::testing::WithParamInterface<GroundCase> {};

// The mask decides what counts as ground for a jump, not what holds the hero up, so the hero rests
// on the box in all cases and just the result of Jump differs.
TEST_P(HeroGroundTest, OnlyTheMaskLayersCountAsGround) {
  const GroundCase& c = GetParam();
  Ground(c.groundLayer);
  MakeHero({0, 0.5f});
  player->whatIsGround.bits = c.mask;
  Frames(20);
  ASSERT_NEAR(hero->GetTransform().Position().y, 0.5f, 0.05f) << "the hero stands on the ground in every case";
  // Called directly, and the result is read before another frame, so gravity has not yet changed
  // the speed.
  player->Jump();
  EXPECT_EQ(animator->GetTrigger("Jump"), c.grounded);
  EXPECT_NEAR(body->Velocity().y, c.grounded ? kJumpForce : 0.0f, 1e-3f);
}

// The third mask is 256 + 512 = 768 and accepts layers 8 and 9. A mask of 0 accepts no layer, not
// even the one the hero stands on.
INSTANTIATE_TEST_SUITE_P(Masks, HeroGroundTest,
                         ::testing::Values(GroundCase{kGroundLayer, 1u << kGroundLayer, true},
                                           GroundCase{9, 1u << kGroundLayer, false},
                                           GroundCase{9, (1u << kGroundLayer) | (1u << 9), true},
                                           GroundCase{kGroundLayer, 0u, false}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {"layer", NamePart(c.groundLayer), "mask", NamePart(c.mask)});
                         });

struct JumpCase {
  bool doubleJump;
  bool onGround;
  bool jumps;
  // Extra jumps left after the single press.
  int extraLeft;
};

class HeroJumpTest : public HeroTest, public ::testing::WithParamInterface<JumpCase> {};

// Each case makes one press from a known speed and checks whether it jumped and what it cost.
TEST_P(HeroJumpTest, OneJumpPress) {
  const JumpCase& c = GetParam();
  ArcadeChoose::DJMode = c.doubleJump;
  Ground();
  // From y = 12 the hero must still be falling after the 15 frames below, or the air cases would
  // become ground cases.
  MakeHero({0, c.onGround ? 0.5f : 12.0f});
  // Changed before the first frame, because that is when the hero copies it into extraJumps.
  player->extraJumpsValue = 1;
  Frames(15);
  ASSERT_EQ(player->extraJumps, c.doubleJump ? 1 : 0);
  // A sideways and downward speed shows whether the jump clears it: the result is 6, not -5 + 6 =
  // 1. A refused jump leaves -5 as it was.
  body->SetVelocity({3.0f, -5.0f});
  player->Jump();
  EXPECT_EQ(animator->GetTrigger("Jump"), c.jumps);
  EXPECT_EQ(player->extraJumps, c.extraLeft);
  if (c.jumps) {
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-4f) << "velocity is zeroed before the impulse";
    EXPECT_NEAR(body->Velocity().y, kJumpForce, 1e-4f);
  } else {
    EXPECT_FLOAT_EQ(body->Velocity().y, -5.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, HeroJumpTest,
                         ::testing::Values(JumpCase{false, true, true, 0},   // ground jump, nothing spent
                                           JumpCase{false, false, false, 0},  // in the air without extra jumps
                                           JumpCase{true, true, true, 0},    // grounded uses an extra jump when left
                                           JumpCase{true, false, true, 0}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {NamePart("doubleJump", c.doubleJump), c.onGround ? "ground" : "air"});
                         });

// Spends both extra jumps in the air, has a third press refused, then lands and gets both back.
TEST_F(HeroTest, ExtraJumpsAreSpentInTheAirAndRefilledOnTheGround) {
  ArcadeChoose::DJMode = true;
  Ground();
  MakeHero({0, 6.0f});
  Frames(1);
  ASSERT_TRUE(player->isDoubleJump);
  ASSERT_EQ(player->extraJumps, 2);
  for (int left : {1, 0}) {
    // Falling at -4 or rising at 2.5, the jump must give 6, where adding the impulse to the old
    // speed would give 2 or 8.5.
    body->SetVelocity({0.0f, left == 1 ? -4.0f : 2.5f});  // falling, then still rising
    player->Jump();
    EXPECT_EQ(player->extraJumps, left);
    EXPECT_NEAR(body->Velocity().y, kJumpForce, 1e-4f) << "every jump starts from rest";
    Frames(3);
  }
  const float vy = body->Velocity().y;
  // The two jumps left the trigger set, so it is cleared to let the next check speak for the
  // refused press alone.
  animator->ResetTrigger("Jump");
  player->Jump();
  EXPECT_FALSE(animator->GetTrigger("Jump"));
  EXPECT_FLOAT_EQ(body->Velocity().y, vy);
  // Waits for the landing, with a limit so that a hero who stays in the air fails the test instead
  // of hanging it.
  for (int i = 0; i < 400 && !player->_grounded; ++i) Frames(1);
  ASSERT_TRUE(player->_grounded);
  // The refill is allowed one frame after the ground is first seen.
  Frames(1);
  EXPECT_EQ(player->extraJumps, 2);
}

// Follows the health through 5, 3, 2, 0 and -1. Its steps depend on each other's timing, since
// effects last 3 s and the body is removed 3 s after death.
TEST_F(HeroTest, DamageSoundSliderDeathAndRemoval) {
  Ground();
  MakeHero({0, 0.5f}, 1.0f, 5.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(slider->value, 5.0f);

  player->TakeDamage(2);
  EXPECT_FLOAT_EQ(player->Health, 3.0f);
  EXPECT_FLOAT_EQ(slider->value, 3.0f);
  EXPECT_TRUE(animator->GetTrigger("Hit"));
  EXPECT_EQ(Heard("hit"), 1);
  EXPECT_EQ(world.Count("HitFX(Clone)"), 1);
  // The trigger stays set until cleared, so without this the next hit could not be shown to set it
  // again.
  animator->ResetTrigger("Hit");
  Frames(60);
  EXPECT_EQ(world.Count("HitFX(Clone)"), 1);

  player->TakeDamage(1);
  EXPECT_EQ(Heard("hit"), 1) << "the hit sound plays at the first damage only";
  EXPECT_TRUE(animator->GetTrigger("Hit"));
  animator->ResetTrigger("Hit");
  // The first effect, made a few frames in, is over by 3.2 s, while the one from the second hit,
  // 60 frames later, still lives. That leaves one.
  RunUntil(3.2);
  EXPECT_EQ(world.Count("HitFX(Clone)"), 1) << "each hit effect lives 3 s";

  const int effects = world.Count("HitFX(Clone)");
  // 2 - 2 = 0, and zero already means death. This hit sets isDead in place of the Hit trigger.
  player->TakeDamage(2);  // exactly 0 left
  const double died = Now();
  EXPECT_FLOAT_EQ(player->Health, 0.0f);
  EXPECT_FALSE(animator->GetTrigger("Hit"));
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  EXPECT_TRUE(player->isDead);
  EXPECT_TRUE(animator->GetBool("isDead"));
  EXPECT_FALSE(playPanel->ActiveSelf());
  EXPECT_TRUE(losePanel->ActiveSelf());
  EXPECT_EQ(store.GetInt("Add"), 1);

  // The health and the slider still go down below zero, but the loss counter does not move.
  player->TakeDamage(1);  // a hit in the last 3 s: absorbed, no second loss
  EXPECT_FLOAT_EQ(player->Health, -1.0f);
  EXPECT_FLOAT_EQ(slider->value, -1.0f);
  EXPECT_EQ(store.GetInt("Add"), 1);
  // The fatal hit and the one after it each add an effect, so one becomes three.
  EXPECT_EQ(world.Count("HitFX(Clone)"), effects + 2);

  stick->SetAxes(1.0f, 0);
  body->SetVelocity({0.0f, 0.0f});
  player->Jump();
  Frames(2);
  EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-4f) << "a dead hero ignores the stick";
  EXPECT_FALSE(animator->GetTrigger("Jump"));

  RunUntil(died + 2.9);
  // Looked up by name, since the hero pointer may not be used once the object has been removed.
  EXPECT_NE(world.Find("Player"), nullptr);
  RunUntil(died + 3.1);
  EXPECT_EQ(world.Find("Player"), nullptr);
}

TEST_F(HeroTest, SliderShowsFiveAtStartWhateverTheHealth) {
  MakeHero({0, 5}, 0.0f, 3.0f);
  // No frame has run yet, so the slider still has the value given by MakeHero. The first frame
  // sets it to 5 although the health is 3.
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 5.0f);
  EXPECT_FLOAT_EQ(player->Health, 3.0f);
}

struct LossCase {
  int addBefore;  // -1: no key yet
  bool advertReady;
  int addAfter;
  int advertsShown;
};

class HeroLossTest : public HeroTest, public ::testing::WithParamInterface<LossCase> {};

// Kills the hero once and checks how the stored counter moves and whether an advert is shown.
TEST_P(HeroLossTest, EverySeventhLossAsksForAnAdvert) {
  const LossCase& c = GetParam();
  // For -1 the key is left out, so the count has to start from nothing.
  if (c.addBefore >= 0) store.SetInt("Add", c.addBefore);
  adsDouble->initialized = true;
  adsDouble->SetReady("video", c.advertReady);
  MakeHero({0, 5}, 0.0f, 1.0f);
  Frames(1);
  // More damage than the health of 1, so death must also come when the health goes below zero: 1 -
  // 3 = -2.
  player->TakeDamage(3);
  Frames(2);
  // The unusual default tells a missing key from a stored 0.
  EXPECT_EQ(store.GetInt("Add", -100), c.addAfter);
  EXPECT_EQ(adsDouble->ShownCount("video"), c.advertsShown);
  EXPECT_EQ(adsDouble->ShownCount("rewardedVideo"), 0);
  EXPECT_TRUE(losePanel->ActiveSelf());
}

// 5 + 1 = 6 is kept, while 6 + 1 = 7 goes back to 0 and shows the video. The counter also goes
// back when no video is ready, so that advert is skipped, not put off. A stored 11 becomes 12 and
// is reset too, so the test is for seven or more.
INSTANTIATE_TEST_SUITE_P(Counts, HeroLossTest,
                         ::testing::Values(LossCase{-1, true, 1, 0}, LossCase{5, true, 6, 0}, LossCase{6, true, 0, 1},
                                           LossCase{6, false, 0, 0}, LossCase{11, true, 0, 1}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {"add", NamePart(c.addBefore), NamePart("ready", c.advertReady)});
                         });

// The hero dies at the start and is removed 3 s later, so the whole sequence has to fit into that
// time.
TEST_F(HeroTest, PickupsAreTakenByTagAlsoWhenDead) {
  MakeHero({0, 5}, 0.0f, 1.0f);
  Frames(1);
  player->TakeDamage(1);
  ASSERT_TRUE(player->isDead);
  RunUntil(0.8);  // the hit sound is over

  // Stays on the hero for the rest of the test, through the contacts with the tagged pickups, and
  // must still be there at the end.
  sf::GameObject& other = PickupOnHero("Untagged");
  UntilGone(PickupOnHero("Protect").Id());
  EXPECT_TRUE(shield->ActiveSelf());
  EXPECT_TRUE(Player::isProtectBoost);
  EXPECT_EQ(Heard("protect"), 1);

  sf::GameObject& food = PickupOnHero("Food");
  Frames(3);
  EXPECT_EQ(Heard("pick"), 0) << "no pick sound while the shield sound still plays";
  // This plain box has no Food component to remove it. It is cleared away so that the next one
  // makes a new contact, because the sound goes with the beginning of a contact.
  world.Destroy(food);
  RunUntil(1.6);
  PickupOnHero("Food");
  Frames(3);
  EXPECT_EQ(Heard("pick"), 1);

  UntilGone(PickupOnHero("Speed").Id());
  EXPECT_EQ(world.Count("SpeedFX(Clone)"), 1);
  EXPECT_TRUE(player->isSpeedBoost);
  EXPECT_NE(world.Resolve(other.Id()), nullptr) << "an untagged object is not taken";
}

TEST_F(HeroTest, ShieldTakesOnlyTheVisualDown) {
  MakeHero({2, 5}, 0.0f);
  Frames(1);
  shield->SetActive(true);
  // The shield and its flag are raised by hand, so Shield can be tested without a pickup or an
  // enemy.
  Player::isProtectBoost = true;
  player->Shield();
  EXPECT_FALSE(shield->ActiveSelf());
  EXPECT_TRUE(Player::isProtectBoost) << "the enemy clears the flag, not the hero";
  sf::GameObject* fx = world.Find("ShieldFX(Clone)");
  ASSERT_NE(fx, nullptr);
  // The effect belongs at the shield, at (2, 5.25), and not at the hero's centre, at (2, 5).
  EXPECT_FLOAT_EQ(fx->GetTransform().Position().x, shield->GetTransform().Position().x);
  EXPECT_FLOAT_EQ(fx->GetTransform().Position().y, shield->GetTransform().Position().y);
  RunUntil(Now() + 3.1);
  EXPECT_EQ(world.Count("ShieldFX(Clone)"), 0);
}

struct OptionCase {
  bool djMode;
  bool boostMode;
};

class HeroOptionsTest : public HeroTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(HeroOptionsTest, StartReadsTheArcadeOptions) {
  const OptionCase& c = GetParam();
  ArcadeChoose::DJMode = c.djMode;
  ArcadeChoose::BoostMode = c.boostMode;
  Player::isProtectBoost = true;  // left up by the last level
  MakeHero({0, 5}, 0.0f);
  // The fields get values that the start code must overwrite: the flag is the opposite of the
  // option, and 7 must become 2 with double jump or 0 without. Otherwise a start that did nothing
  // could pass.
  player->isDoubleJump = !c.djMode;
  player->extraJumps = 7;
  Frames(1);
  EXPECT_EQ(player->isDoubleJump, c.djMode);
  EXPECT_EQ(player->extraJumps, c.djMode ? 2 : 0);
  EXPECT_EQ(boostSpawner->ActiveSelf(), c.boostMode);
  EXPECT_TRUE(Player::isProtectBoost) << "nothing clears the shield flag when a level starts";
}

// The four pairs show that the two options work independently of each other.
INSTANTIATE_TEST_SUITE_P(Options, HeroOptionsTest,
                         ::testing::Values(OptionCase{false, false}, OptionCase{true, false}, OptionCase{false, true},
                                           OptionCase{true, true}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return CaseName(info.index, {NamePart("dj", c.djMode), NamePart("boost", c.boostMode)});
                         });

}  // namespace
}  // namespace game::test

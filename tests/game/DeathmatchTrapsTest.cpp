// Bombs, their explosions, the water and the chime zones on a small arena.

#include "DeathmatchWorld.h"
#include "deathmatch/Bomb.h"
#include "deathmatch/Hingle.h"
#include "deathmatch/StopExplode.h"
#include "deathmatch/Water.h"
#include "shell/AchivmentHelper.h"

namespace game::test {
namespace {

// Fixture for the traps. It supplies the templates that the objects hand on to each other: a bomb
// gets the explosion and its blast effect, and the explosion gets the sound it leaves behind.
class TrapsTest : public DeathmatchWorld {
 protected:
  void SetUp() override {
    DeathmatchWorld::SetUp();
    AchivmentHelper::achiv6 = "achievement_i_hate_sea";
    blast = MakeTemplate("BlastFX");
    // Made before the explosion, whose setup below reads this pointer for its `sound` field.
    bang = MakeTemplate("BangSound");
    // A kinematic body, as in the arena: a static sensor would miss a body asleep in it.
    explosion = MakeTemplate("Explosion", [this](sf::GameObject& o) {
      o.AddComponent<sf::physics::Rigidbody2D>().SetBodyType(sf::physics::BodyType::Kinematic);
      o.AddComponent<sf::physics::CircleCollider2D>().SetRadius(1.2f);
      // A trigger reports who is inside without pushing them, so a blast costs health but does not
      // shove its targets out of the circle.
      o.GetComponent<sf::physics::CircleCollider2D>()->SetTrigger(true);
      o.AddComponent<StopExplode>().sound = bang;
    });
  }

  // Both templates are set before the world wakes the bomb. A bomb can destroy itself, so tests
  // that look for it later keep its id and resolve that, not the returned reference.
  Bomb& DropBomb(sf::Vec2 at) {
    sf::GameObject& b = Box("Bomb", at, sf::physics::BodyType::Dynamic, {0.5f, 0.5f});
    b.SetTag("Bomb");
    Bomb& bomb = b.AddComponent<Bomb>();
    bomb.Explode = explosion;
    bomb.FX = blast;
    world.Wake();
    return bomb;
  }

  // Makes a bare trigger box that bodies fall through. It is already woken on return, so callers
  // that add a component afterwards call `Wake` again.
  sf::GameObject& Zone(const std::string& name, sf::Vec2 at, sf::Vec2 size) {
    sf::GameObject& z = world.CreateObject(name);
    z.GetTransform().SetPosition(sf::Vec3{at.x, at.y, 0});
    auto& box = z.AddComponent<sf::physics::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
    world.Wake();
    return z;
  }

  const sf::Template* blast = nullptr;
  const sf::Template* bang = nullptr;
  const sf::Template* explosion = nullptr;
};

TEST_F(TrapsTest, BombStaysWholeOnEnemyMarkersAndBlowsUpOnTheNextThing) {
  Floor();
  sf::GameObject& marker = Box("Marker", {0, 2}, sf::physics::BodyType::Static, {2, 0.2f});
  marker.SetTag("Enemy");
  Bomb& bomb = DropBomb({0, 3});
  const sf::ObjectId id = bomb.Object().Id();
  Seconds(0.6f);
  EXPECT_NE(world.Resolve(id), nullptr);  // resting on the marker
  // With the marker gone the bomb drops to the floor, which is not tagged "Enemy" and so sets it
  // off.
  world.Destroy(marker);
  Seconds(1.0f);
  EXPECT_EQ(world.Resolve(id), nullptr);
  EXPECT_EQ(world.Count("BlastFX(Clone)"), 1);
  EXPECT_EQ(world.Count("BangSound(Clone)"), 1);
}

TEST_F(TrapsTest, TwoBombsTouchingBothBlowUp) {
  DropBomb({0, 3});
  // This bomb hovers in the path of the falling one. There is no floor here, so only their contact
  // can set them off.
  DropBomb({0, 1}).Object().GetComponent<sf::physics::Rigidbody2D>()->SetGravityScale(0);
  Seconds(1.0f);
  EXPECT_EQ(world.Count("Bomb"), 0);
  EXPECT_EQ(world.Count("BlastFX(Clone)"), 2);
}

// The explosion lives 0.2 s and hurts the bot and the fighter under either of its tags,
// once per entry; a "Player" without the fighter component is not touched.
TEST_F(TrapsTest, ExplosionLifetimeAndTargets) {
  // The circle has a radius of 1.2 around (0, 5), so fighter, bot and hero, each 0.5 from its
  // centre, are all inside. Zero gravity keeps them there.
  MakeFighter({0.5f, 5}, 0.0f, "Player");
  MakeBot({-0.5f, 5}, fighterObject, 0.0f);
  sf::GameObject& hero = Box("Hero", {0, 5.5f}, sf::physics::BodyType::Dynamic, {0.5f, 0.5f});
  hero.SetTag("Player");
  hero.GetComponent<sf::physics::Rigidbody2D>()->SetGravityScale(0);
  Frames(2);
  sf::GameObject& boom = world.Instantiate(*explosion, sf::Vec3{0, 5, 0});
  const sf::ObjectId id = boom.Id();
  Frames(3);
  // One entry costs 3: 5 - 3 = 2.
  EXPECT_EQ(fighter->Health, 2);
  EXPECT_EQ(bot->Health, 2);
  EXPECT_EQ(world.Count("BangSound(Clone)"), 1);
  // This wait ends before the explosion's 0.2 s are over, the next one after them.
  RunUntil(Now() + 0.1);
  EXPECT_NE(world.Resolve(id), nullptr);
  EXPECT_EQ(fighter->Health, 2);  // no second hurt while inside
  RunUntil(Now() + 0.15);
  EXPECT_EQ(world.Resolve(id), nullptr);
  // The sound is an object of its own with its own lifetime, so its removal is checked separately.
  RunUntil(Now() + 1.8);
  EXPECT_EQ(world.Count("BangSound(Clone)"), 0);

  // Tagged "PlayerPvp", as in the arena, the fighter is hurt just the same.
  Seconds(1.0f);  // a resting fighter is asleep: the explosion's body still finds it
  fighterObject->SetTag("PlayerPvp");
  fighter->Health = 5;
  fighterObject->GetTransform().SetPosition(sf::Vec2{0.5f, 5});
  fighterBody->SetVelocity({0, 0});
  world.Instantiate(*explosion, sf::Vec3{0, 5, 0});
  Frames(3);
  EXPECT_EQ(fighter->Health, 2);
}

TEST_F(TrapsTest, WaterHurtsOnEntryReportsOnceAndSwallowsBombs) {
  sf::GameObject& water = Zone("Water", {0, 0}, {6, 1});
  water.AddComponent<Water>();
  world.Wake();
  // Full gravity this time: the fighter has to fall into the water from above.
  MakeFighter({0, 3});
  Frames(2);
  Seconds(1.0f);  // falls in
  // An entry costs 5, all of the starting health, so the first fall kills.
  EXPECT_EQ(fighter->Health, 0);
  EXPECT_TRUE(PlayerPvp::isDead);
  // The stored mark is what keeps a later entry from reporting again.
  EXPECT_EQ(store.GetInt("water", 0), 1);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_i_hate_sea"), 1);
  Seconds(1.0f);
  EXPECT_EQ(fighter->Health, 0);  // staying in costs nothing more

  // Out and in again: hurt again, no second report.
  fighter->Health = 9;
  // Starting from 9 leaves 9 - 5 = 4. The fighter is still marked dead from the first fall, yet
  // the damage counts.
  fighterObject->GetTransform().SetPosition(sf::Vec2{0, 3});
  fighterBody->SetVelocity({0, 0});
  Seconds(1.0f);
  EXPECT_EQ(fighter->Health, 4);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_i_hate_sea"), 1);

  // At x 2 the bomb is over the water, which spans -3 to 3, but clear of the fighter at x 0.
  Bomb& bomb = DropBomb({2, 3});
  const sf::ObjectId id = bomb.Object().Id();
  Seconds(1.0f);
  EXPECT_EQ(world.Resolve(id), nullptr);
  EXPECT_EQ(world.Count("BlastFX(Clone)"), 0);  // gone without a blast
}

TEST_F(TrapsTest, ShieldedFighterInTheWaterLosesTheShieldAndStillReports) {
  sf::GameObject& water = Zone("Water", {0, 0}, {6, 1});
  water.AddComponent<Water>();
  world.Wake();
  MakeFighter({0, 3});
  PlayerPvp::ShieldPlayerPvp = true;
  Frames(2);
  Seconds(1.0f);
  // The shield absorbs the whole 5, so the report depends on entering the water and not on losing
  // health.
  EXPECT_EQ(fighter->Health, 5);
  EXPECT_FALSE(PlayerPvp::ShieldPlayerPvp);
  EXPECT_EQ(gamesDouble->ReportCount("achievement_i_hate_sea"), 1);
}

// In the water the tag decides, unlike in an explosion: "Player" is passed over even with the
// fighter component. The bot's entry leaves the achievement mark unset.
TEST_F(TrapsTest, WaterHurtsTheBotAndIgnoresAFighterTaggedPlayer) {
  sf::GameObject& water = Zone("Water", {0, 0}, {20, 1});
  water.AddComponent<Water>();
  world.Wake();
  MakeFighter({-3, 3}, 1.0f, "Player");
  MakeBot({3, 3}, fighterObject);
  Frames(2);
  Seconds(1.0f);
  EXPECT_EQ(fighter->Health, 5);
  EXPECT_EQ(bot->Health, 0);
  EXPECT_TRUE(bot->isDeadEnemy);
  EXPECT_EQ(store.GetInt("water", 0), 0);
}

TEST_F(TrapsTest, ChimeZoneRingsAndMakesItsEffectForEachObjectLeaving) {
  sf::GameObject& zone = Zone("Bush", {0, 0}, {4, 4});
  auto& source = zone.AddComponent<sf::audio::AudioSource>();
  // Otherwise the source could sound on waking and upset the counts of "open".
  source.playOnAwake = false;
  source.clip.name = "open";
  zone.AddComponent<Hingle>().fx = MakeTemplate("NotesFX");
  world.Wake();
  for (int i = 0; i < 2; ++i) {
    sf::GameObject& b = Box("Ball", {static_cast<float>(i) - 0.5f, 0}, sf::physics::BodyType::Dynamic, {0.3f, 0.3f});
    b.GetComponent<sf::physics::Rigidbody2D>()->SetGravityScale(0);
    // At 8 m/s a ball is at y 0.8 after 0.1 s, still inside the zone, whose top is at 2. It is
    // wholly out after about 0.27 s (2.15 / 8), well before the second check at 0.6 s.
    b.GetComponent<sf::physics::Rigidbody2D>()->SetVelocity({0, 8});
  }
  Seconds(0.1f);
  EXPECT_EQ(world.Count("NotesFX(Clone)"), 0);
  EXPECT_EQ(Heard("open"), 0);
  Seconds(0.5f);
  EXPECT_EQ(world.Count("NotesFX(Clone)"), 2);
  // Both balls leave together, and each still gets its own ring.
  EXPECT_EQ(Heard("open"), 2);
  Seconds(3.0f);
  EXPECT_EQ(world.Count("NotesFX(Clone)"), 0);
}

}  // namespace
}  // namespace game::test

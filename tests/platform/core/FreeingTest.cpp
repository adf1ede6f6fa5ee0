#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CoreFixtures.h"

// Freeing order: a component's destructor may read its object's transform and parents
// (a held item asking where its holder stands), so parents must outlive their children
// whatever order the objects were made in. Run under the sanitizers, a wrong order is
// a use-after-free report; without them the recorded readings still go wrong.
namespace sf {
namespace {

/// Reads its transform, parent chain and the parent's children on destruction.
class Reader : public Component {
  SF_COMPONENT(Reader)
  static void Describe(TypeBuilder<Reader>&) {}

  explicit Reader(std::vector<std::string>* out = nullptr) : out_(out) {}
  ~Reader() override {
    if (!out_) return;
    // Every name read below is a read of the object it belongs to.
    std::string line = Object().Name() + " at " + std::to_string(static_cast<int>(GetTransform().Position().x));
    line += " with " + std::to_string(Object().Children().size());
    for (const GameObject* c : Object().Children()) line += " " + c->Name();
    for (const GameObject* p = Object().Parent(); p; p = p->Parent()) {
      line += " under " + p->Name() + " (";
      for (const GameObject* c : p->Children()) line += c->Name();
      line += ")";
    }
    out_->push_back(line);
  }

 private:
  std::vector<std::string>* out_;
};

struct Way {
  const char* name;
  std::function<void(EngineWorld&, GameObject& root)> free;
};

TEST(WorldFreeing, ParentsOutliveChildrenMadeBeforeThem) {
  const std::vector<Way> ways = {
      {"the flush after a frame", [](EngineWorld& w, GameObject& root) { w.Destroy(root); w.Frame(test::kFrame); }},
      {"a scene unload", [](EngineWorld& w, GameObject&) { ASSERT_TRUE(w.LoadSceneNow("Empty")); }},
      {"an orderly clear", [](EngineWorld& w, GameObject&) { w.Clear(); }},
      {"the world's end", [](EngineWorld&, GameObject&) {}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<std::string> read;
    {
      EngineWorld world;
      world.Scenes().Add("Empty", {nullptr, [](World&) {}});
      // Made oldest first, then parented the other way round: Hand under Arm under Hero.
      GameObject& hand = world.CreateObject("Hand");
      hand.AddComponent<Reader>(&read);
      GameObject& arm = world.CreateObject("Arm");
      arm.AddComponent<Reader>(&read);
      GameObject& hero = world.CreateObject("Hero");
      hero.AddComponent<Reader>(&read);
      hero.GetTransform().SetPosition(Vec3{100, 0, 0});
      arm.GetTransform().SetPosition(Vec3{110, 0, 0});
      hand.GetTransform().SetPosition(Vec3{115, 0, 0});
      arm.SetParent(&hero);
      hand.SetParent(&arm);
      world.Frame(test::kFrame);
      hero.GetTransform().SetPosition(Vec3{200, 0, 0});  // the children follow
      way.free(world, hero);
      if (std::string(way.name) != "the world's end") {
        EXPECT_TRUE(world.Objects().empty());
      }
    }
    EXPECT_EQ(read, (std::vector<std::string>{"Hand at 215 with 0 under Arm (Hand) under Hero (Arm)",
                                              "Arm at 210 with 0 under Hero (Arm)", "Hero at 200 with 0"}));
  }
}

TEST(WorldFreeing, ALiveObjectIsNeverLeftPointingAtAFreedOne) {
  EngineWorld world;
  GameObject& older = world.CreateObject("Older");
  GameObject& newer = world.CreateObject("Newer");
  GameObject& keeper = world.CreateObject("Keeper");
  keeper.AddComponent<Reader>(nullptr);
  older.SetParent(&newer);
  world.Frame(test::kFrame);

  // Destroy only the older child: its newer parent lives on without it.
  world.Destroy(older);
  world.Frame(test::kFrame);
  EXPECT_TRUE(newer.Children().empty());
  EXPECT_EQ(world.Objects().size(), 2u);

  // An object parented under one already marked for destruction goes with it.
  world.Destroy(newer);
  keeper.SetParent(&newer);
  world.Frame(test::kFrame);
  EXPECT_TRUE(world.Objects().empty());
}

}  // namespace
}  // namespace sf

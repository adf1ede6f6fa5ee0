/*
 * Steps a whole world frame by frame and checks the order of component hooks, object lifetime and
 * lookup, scene changes, loss of focus and the mask of overridden hooks. Recorder components
 * append their hooks to a list of strings, which several tests clear just before the step they
 * care about. Destroying an object and loading through LoadScene are completed at the end of a
 * frame, so those tests run a frame between the request and the check of its final result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CoreFixtures.h"
#include "platform/core/Log.h"

namespace sf {
namespace {

using test::Recorder;
using test::RunFrames;
using test::RunSeconds;

// Keeps the order and repeats of the events, so a filtered list still shows a hook that ran twice
// or too early.
std::vector<std::string> Only(const std::vector<std::string>& all, std::initializer_list<std::string> keep) {
  std::vector<std::string> out;
  for (const auto& e : all)
    if (std::find(keep.begin(), keep.end(), e) != keep.end()) out.push_back(e);
  return out;
}

TEST(WorldFrame, HooksRunInTheDocumentedOrder) {
  EngineWorld world;
  std::vector<std::string> events;
  world.CreateObject("A").AddComponent<Recorder>(&events);
  world.Frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(events, (std::vector<std::string>{"awake", "enable", "start", "fixed", "update", "late"}));
}

TEST(WorldFrame, FixedStepsFollowTheAccumulator) {
  EngineWorld world;
  auto& r = world.CreateObject("A").AddComponent<Recorder>();
  RunFrames(world, 60);  // one second at 60 frames a second = 50 fixed steps
  EXPECT_EQ(r.fixedUpdates, 50);
  EXPECT_EQ(r.updates, 60);
  world.Time().timeScale = 0.0f;
  RunFrames(world, 30);
  EXPECT_EQ(r.fixedUpdates, 50) << "no fixed steps while time is frozen";
  EXPECT_EQ(r.updates, 90) << "updates still run at time scale 0";
  world.Time().timeScale = 2.0f;
  // 60 frames at double speed are 2 s of game time, or 100 steps of 0.02 s: 50 + 100 = 150.
  RunFrames(world, 60);
  EXPECT_EQ(r.fixedUpdates, 150) << "twice the game time, twice the steps";
}

TEST(WorldFrame, InactiveObjectsGetNoHooksUntilShown) {
  EngineWorld world;
  std::vector<std::string> events;
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = world.CreateObject("Child", &parent);
  child.AddComponent<Recorder>(&events);
  parent.SetActive(false);
  RunFrames(world, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"awake"})) << "awake runs for inactive objects, nothing else";
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(true);
  world.Frame(0.02f);
  // The filter leaves out hooks such as the late one, which the same frame also runs.
  EXPECT_EQ(Only(events, {"enable", "start", "update"}), (std::vector<std::string>{"enable", "start", "update"}));
  events.clear();
  parent.SetActive(false);
  // No frame has run since the call, so the disable hook fires inside SetActive itself.
  EXPECT_EQ(events, (std::vector<std::string>{"disable"}));
}

TEST(WorldObjects, DestroyIsDeferredAndRunsDisableOnce) {
  EngineWorld world;
  std::vector<std::string> events;
  GameObject& a = world.CreateObject("A");
  a.AddComponent<Recorder>(&events);
  world.CreateObject("Child", &a).AddComponent<Recorder>(&events, "child");
  world.Frame(test::kFrame);
  events.clear();
  world.Destroy(a);
  // The mark is set and lookups skip the object at once, though it stays in the world until the
  // frame ends, which keeps the reference usable here.
  EXPECT_TRUE(a.IsDestroyed());
  EXPECT_EQ(world.Find("A"), nullptr) << "a destroyed object is not found";
  EXPECT_EQ(world.Find("Child"), nullptr) << "children go with it";
  world.Destroy(a);  // twice is harmless
  world.Frame(test::kFrame);
  // One disable each despite two Destroy calls, the parent's before the child's.
  EXPECT_EQ(events, (std::vector<std::string>{"disable", "child:disable"}));
  EXPECT_TRUE(world.Objects().empty());
}

TEST(WorldObjects, DestroyAfterDelayCountsGameTime) {
  EngineWorld world;
  GameObject& a = world.CreateObject("Food(Clone)");
  world.Destroy(a, 1.0f);
  // The lifetime is 1 s: 0.95 s before the freeze and 0.1 s after it make 1.05, while the 5 s in
  // between count for nothing.
  RunSeconds(world, 0.95f);
  EXPECT_EQ(world.Count("Food(Clone)"), 1);
  world.Time().timeScale = 0.0f;
  RunSeconds(world, 5.0f);
  EXPECT_EQ(world.Count("Food(Clone)"), 1) << "frozen time does not run out a lifetime";
  world.Time().timeScale = 1.0f;
  RunSeconds(world, 0.1f);
  EXPECT_EQ(world.Count("Food(Clone)"), 0);
}

TEST(WorldObjects, RootPathsStartAtARootObject) {
  EngineWorld world;
  GameObject& other = world.CreateObject("Other");
  GameObject& nested = world.CreateObject("Menu", &other);
  world.CreateObject("Play", &nested);
  GameObject& menu = world.CreateObject("Menu");
  GameObject& play = world.CreateObject("Play", &menu);
  // Hidden on purpose: a path lookup finds inactive objects, which Find does not.
  play.SetActive(false);
  EXPECT_EQ(world.FindByPath("Menu/Play"), &play);
  EXPECT_EQ(world.FindByPath("Other/Menu/Play")->Parent(), &nested);
  // The root Menu was made later than the one under Other, so a path with one step does not prefer
  // root objects as a longer one does.
  EXPECT_EQ(world.FindByPath("Menu"), &nested) << "a bare name is the first made";
  EXPECT_EQ(world.FindByPath("Menu/Nope"), nullptr);
  EXPECT_EQ(world.FindByPath(""), nullptr);

  // A path whose first step is no root object starts at the first live object so named.
  GameObject& canvas = world.CreateObject("Canvas");
  GameObject& pause = world.CreateObject("PauseMenu", &canvas);
  GameObject& resume = world.CreateObject("Resume", &pause);
  // PauseMenu is not a root object, and still serves as the first step because no root has that
  // name.
  EXPECT_EQ(world.FindByPath("PauseMenu/Resume"), &resume);
  EXPECT_EQ(world.FindByPath("Canvas/PauseMenu/Resume"), &resume);
  world.Destroy(pause);  // still in the world until the end of the frame
  EXPECT_EQ(world.FindByPath("PauseMenu/Resume"), nullptr) << "destroyed objects are not found";
  // Even with a live root to start from, the walk down skips the destroyed child.
  EXPECT_EQ(world.FindByPath("Canvas/PauseMenu"), nullptr);
}

TEST(WorldObjects, FindSeesOnlyLiveActiveObjects) {
  EngineWorld world;
  GameObject& a = world.CreateObject("Player");
  EXPECT_EQ(world.Find("Player"), &a);
  a.SetActive(false);
  EXPECT_EQ(world.Find("Player"), nullptr);
  EXPECT_EQ(world.FindIncludingInactive("Player"), &a);
  EXPECT_EQ(world.Find("Nobody"), nullptr);
}

// Builds a root with one child, so a clone shows both where the root lands and whether its child
// follows.
class NamedTemplate : public Template {
 public:
  explicit NamedTemplate(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  GameObject& Build(World& world, Vec3 position) const override {
    // The plain name goes in here; the (Clone) ending comes from Instantiate.
    GameObject& root = world.CreateObject(name_);
    root.GetTransform().SetPosition(position);
    world.CreateObject("Part", &root).GetTransform().SetLocalPosition({1, 0, 0});
    return root;
  }

 private:
  std::string name_;
};

TEST(WorldObjects, InstantiateNamesTheCloneAndPlacesItUnturned) {
  EngineWorld world;
  NamedTemplate food("Food");
  GameObject& clone = world.Instantiate(food, Vec3{3, 4, 0});
  EXPECT_EQ(clone.Name(), "Food(Clone)");
  EXPECT_EQ(clone.GetTransform().Position(), (Vec3{3, 4, 0}));
  EXPECT_FALSE(clone.GetTransform().Turned());
  ASSERT_NE(clone.FindChild("Part"), nullptr);
  // The part's local offset is added to the clone's position: 3 + 1 = 4.
  EXPECT_EQ(clone.FindChild("Part")->GetTransform().Position(), (Vec3{4, 4, 0}));
}

// ---- Scenes --------------------------------------------------------------------

TEST(WorldScenes, LoadReplacesTheSceneButKeepsSurvivors) {
  EngineWorld world;
  std::vector<std::string> events;
  // The first member prepares the scene and may be null; the second builds its objects into the
  // world.
  world.Scenes().Add("One", {nullptr, [&](World& w) { w.CreateObject("InOne").AddComponent<Recorder>(&events, "one"); }});
  world.Scenes().Add("Two", {nullptr, [](World& w) { w.CreateObject("InTwo"); }});
  ASSERT_TRUE(world.LoadSceneNow("One"));
  GameObject& music = world.CreateObject("MusicMenuS(Clone)");
  // Without this mark the object would go with scene One, since it was made while that scene was
  // active.
  music.DontDestroyOnLoad();
  world.Frame(test::kFrame);
  events.clear();

  world.LoadScene("Two");
  EXPECT_EQ(world.ActiveSceneName(), "One") << "a load waits for the end of the frame";
  world.Frame(test::kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "Two");
  EXPECT_EQ(Only(events, {"one:disable"}), (std::vector<std::string>{"one:disable"}));
  EXPECT_EQ(events.back(), "one:disable") << "the old scene's last hook is its disable";
  EXPECT_EQ(world.Find("InOne"), nullptr);
  EXPECT_NE(world.Find("InTwo"), nullptr);
  EXPECT_EQ(world.Find("MusicMenuS(Clone)"), &music);
}

TEST(WorldScenes, UnknownOrBrokenSceneKeepsTheCurrentOne) {
  EngineWorld world;
  world.Scenes().Add("Menu", {nullptr, [](World& w) { w.CreateObject("Title"); }});
  world.Scenes().Add("Broken", {[](std::string& error) {
                                  error = "Broken.json: objects[0]: unknown component 'Nope'";
                                  // Failing here stops the load before the current scene is
                                  // touched, which is why Title is still found afterwards.
                                  return false;
                                },
                                [](World&) { FAIL() << "a scene that failed to prepare must not be built"; }});
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  log::ClearHistory();
  world.LoadScene("Arcade9");
  world.Frame(test::kFrame);
  EXPECT_FALSE(world.LoadSceneNow("Broken"));
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
  EXPECT_NE(world.Find("Title"), nullptr);
  const auto& lines = log::History();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown scene 'Arcade9'"), std::string::npos);
  EXPECT_NE(lines[1].find("unknown component 'Nope'"), std::string::npos);
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

class PausePanel : public Component {
  SF_COMPONENT(PausePanel)
  static void Describe(TypeBuilder<PausePanel>&) {}
  bool OnFocusLost() override {
    opened = true;
    GetWorld().Time().timeScale = 0.0f;
    // Returning true tells the world the loss is handled, so regaining focus must not restore the
    // time scale.
    return true;
  }
  bool opened = false;
};

TEST(WorldFocus, UnhandledLossFreezesTimeUntilFocusReturns) {
  EngineWorld world;
  world.CreateObject("Hero").AddComponent<Recorder>();
  RunFrames(world, 1);
  world.Time().timeScale = 0.5f;
  world.FocusLost();
  EXPECT_EQ(world.Time().timeScale, 0.0f);
  // The scale is already 0 at the second loss; saving it again would make the return of focus
  // restore 0 instead of 0.5.
  world.FocusLost();  // twice: still restores the original scale
  world.FocusRegained();
  EXPECT_EQ(world.Time().timeScale, 0.5f);
}

TEST(WorldFocus, AHandlerTakesCareOfTheLossAndTheEngineLeavesTimeAlone) {
  EngineWorld world;
  auto& panel = world.CreateObject("Pause").AddComponent<PausePanel>();
  RunFrames(world, 1);
  world.FocusLost();
  EXPECT_TRUE(panel.opened);
  world.FocusRegained();
  EXPECT_EQ(world.Time().timeScale, 0.0f) << "the pause panel stays open until the player resumes";
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// Overrides one hook but is not a declared component itself, so the test can see the override
// reach the mask through the class derived from it.
class StayOnly : public Component {
 public:
  void OnContactStay(const Contact&) override {}
};
class DerivedStay : public StayOnly {
  SF_COMPONENT(DerivedStay)
  static void Describe(TypeBuilder<DerivedStay>&) {}
};

TEST(HookMask, NamesExactlyTheHooksAClassOverridesIncludingThroughABase) {
  EngineWorld world;
  GameObject& o = world.CreateObject("O");
  const auto& recorder = o.AddComponent<Recorder>();
  const auto& stay = o.AddComponent<DerivedStay>();
  // Recorder also has awake, enable, start and disable hooks, but the mask covers none of them.
  EXPECT_EQ(recorder.HookMask(), kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
  EXPECT_EQ(stay.HookMask(), kHookContactStay) << "an override in a base class counts";
}

}  // namespace
}  // namespace sf

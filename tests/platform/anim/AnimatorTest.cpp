#include <gtest/gtest.h>

#include <map>

#include "AnimTestSets.h"
#include "platform/anim/AnimScenario.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"

namespace sf::anim {
namespace {

// The frame counts in the tests are worked out from this step; changing it shifts them all.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the renderer's component: found by its type name, written through
// its described "sprite" field.
class SpriteRenderer : public Component {
  SF_COMPONENT(SpriteRenderer)
  static void Describe(TypeBuilder<SpriteRenderer>& t) { t.Field("sprite", &SpriteRenderer::sprite); }
  SpriteRef sprite;
};

// One world with the sets "hero" and "gold". The world owns the library and the objects; library_
// and renderer_ only point into it.
class AnimWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    log::ClearHistory();
    RegisterComponents();
    ComponentRegistry::Instance().Add<SpriteRenderer>();
    // The folder does not exist, so the sets come from the Add calls alone. Its path shows up
    // again in the error for an unknown set.
    library_ = &world_.AddSystem(std::make_unique<AnimationLibrary>("/nonexistent-anims"));
    library_->Add(test::Parse(test::kHero, "hero"));
    library_->Add(test::Parse(test::kSkin, "gold"));
  }
  // Quiet mode is shared by the whole process, so it is switched back for the tests that follow.
  void TearDown() override { log::SetQuiet(false); }

  // Builds an awake animator on an object named "Hero", the name the scenario checks look up. The
  // set is named before Wake, which lets the first sprite show before a frame has run.
  Animator& Make(const std::string& set = "hero", bool withRenderer = true) {
    GameObject& object = world_.CreateObject("Hero");
    if (withRenderer) renderer_ = &object.AddComponent<SpriteRenderer>();
    Animator& animator = object.AddComponent<Animator>();
    animator.animationSet = set;
    world_.Wake();
    return animator;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(kFrame);
  }

  EngineWorld world_;
  AnimationLibrary* library_ = nullptr;
  SpriteRenderer* renderer_ = nullptr;
};

TEST_F(AnimWorld, RulesPickTheFirstMatchingState) {
  struct Case {
    std::map<std::string, bool> bools;
    std::vector<std::string> triggers;
    std::string state;
    std::vector<std::string> stillSet;  // triggers left unconsumed
  } cases[] = {
      {{}, {}, "idle", {}},
      {{{"isRunning", true}}, {}, "run", {}},
      {{{"isRunning", false}}, {}, "idle", {}},
      {{{"isDead", true}}, {}, "dead", {}},
      {{{"isDead", true}, {"isRunning", true}}, {"Jump"}, "dead", {"Jump"}},
      {{}, {"Jump"}, "jump", {}},
      {{{"isRunning", true}}, {"Jump"}, "jump", {}},
      {{}, {"Hit", "Jump"}, "hit", {"Jump"}},
      {{{"isDead", true}}, {"Hit"}, "dead", {"Hit"}},
  };
  for (const Case& c : cases) {
    // Each case gets a world of its own, as a running state or an unconsumed trigger would
    // otherwise leak into the next.
    EngineWorld world;
    world.AddSystem(std::make_unique<AnimationLibrary>("/nonexistent-anims")).Add(test::Parse(test::kHero, "hero"));
    Animator& a = world.CreateObject("Hero").AddComponent<Animator>();
    a.animationSet = "hero";
    world.Wake();
    for (const auto& [name, value] : c.bools) a.SetBool(name, value);
    for (const auto& t : c.triggers) a.SetTrigger(t);
    world.Frame(kFrame);
    EXPECT_EQ(a.CurrentState(), c.state) << "case expecting " << c.state;
    for (const auto& t : c.triggers) {
      // Only the rule that wins consumes its trigger. With Hit and Jump both set, "hit" is
      // entered, Hit reads false and Jump stays true.
      const bool left = std::find(c.stillSet.begin(), c.stillSet.end(), t) != c.stillSet.end();
      EXPECT_EQ(a.GetTrigger(t), left) << t << " in case expecting " << c.state;
    }
  }
}

TEST_F(AnimWorld, TriggerReadsTrueUntilItsStateIsEnteredAndTheOneShotReturns) {
  Animator& a = Make();
  a.SetBool("isRunning", true);
  Frames(1);
  a.SetTrigger("Jump");
  EXPECT_TRUE(a.GetTrigger("Jump"));
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "jump");
  EXPECT_FALSE(a.GetTrigger("Jump"));
  // Two frames at 6 fps: a third of a second, 20 frames of 1/60 s.
  Frames(19);
  EXPECT_EQ(a.CurrentState(), "jump");
  EXPECT_EQ(a.CurrentSprite(), "jump1");
  // The frame that enters a state shows it at time 0. After 19 more it is at 19/60 = 0.317 s,
  // within the 0.333 s of the jump; this one completes it.
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "run") << "the one-shot hands back to the rules when done";
}

TEST_F(AnimWorld, PlayingOneShotYieldsOnlyToEarlierRulesAndItsOwnTrigger) {
  Animator& a = Make();
  a.SetTrigger("Hit");
  Frames(1);
  ASSERT_EQ(a.CurrentState(), "hit");
  a.SetBool("isRunning", true);
  a.SetTrigger("Jump");
  Frames(5);
  EXPECT_EQ(a.CurrentState(), "hit") << "later rules wait for the one-shot";
  EXPECT_TRUE(a.GetTrigger("Jump")) << "and their triggers stay set";
  // By the next frame "hit" would be 6/60 = 0.1 s in and on frame 1, as a frame lasts 0.083 s.
  // Reading frame 0 below therefore proves a restart.
  a.SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "hit");
  EXPECT_EQ(a.CurrentFrame(), 0u) << "its own trigger restarts it";
  Frames(15);  // hit lasts 3 frames at 12 fps = 15 frames of 1/60 s
  EXPECT_EQ(a.CurrentState(), "jump") << "the waiting trigger fires when hit is done";
  EXPECT_FALSE(a.GetTrigger("Jump"));

  // "jump" is playing now, itself a one-shot. The Hit rule stands before it and may interrupt, and
  // the isDead rule stands before both.
  a.SetTrigger("Hit");
  Frames(1);
  a.SetBool("isDead", true);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "dead") << "an earlier rule interrupts a one-shot";
}

TEST_F(AnimWorld, FinishedOneShotIsNotChosenAgainByAHeldBool) {
  AnimationSet set = test::Parse(R"({"version":1,
      "states":{"idle":{"frames":["i"]},"attack":{"frames":["a0","a1"],"fps":10,"mode":"once"}},
      "rules":[{"state":"attack","when":{"attacking":true}},{"state":"idle"}]})", "swing");
  library_->Add(set);
  Animator& a = Make("swing");
  a.SetBool("attacking", true);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "attack");
  // Two frames at 10 fps last 0.2 s, which is 12 steps of 1/60 s.
  Frames(12);
  EXPECT_EQ(a.CurrentState(), "idle");
  // The bool is still true and its rule comes first, yet half a second passes without a second
  // swing.
  Frames(30);
  EXPECT_EQ(a.CurrentState(), "idle");
  a.SetBool("attacking", false);
  // This frame lets the rules see the bool off, which makes the attack rule available again.
  Frames(1);
  a.SetBool("attacking", true);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "attack") << "the bool going off and on again starts it anew";
}

TEST_F(AnimWorld, FramesRunOnGameTimeLoopOrHoldAndReachTheRenderer) {
  Animator& a = Make();
  EXPECT_EQ(renderer_->sprite.name, "idle0") << "the first frame is shown from the start";
  a.SetBool("isRunning", true);
  std::vector<std::string> seen;
  // Samples fall at 0, 0.1, up to 0.7 s into the state, because the first step only enters it. The
  // last is step 7, and 7 mod 3 = 1 gives "run1".
  for (int i = 0; i < 8; ++i) {
    Frames(i == 0 ? 1 : 6);  // 10 fps: a new frame every 6 frames
    seen.push_back(renderer_->sprite.name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"run0", "run1", "run2", "run0", "run1", "run2", "run0", "run1"}));
  EXPECT_EQ(a.CurrentSprite(), renderer_->sprite.name);

  // World frames go on at scale 0, but game time does not advance.
  world_.Time().timeScale = 0.0f;
  Frames(30);
  EXPECT_EQ(renderer_->sprite.name, "run1") << "a pause freezes the animation";
  world_.Time().timeScale = 1.0f;

  a.SetBool("isDead", true);
  // Two seconds, far beyond the 2 / 6 = 0.333 s that "dead" has frames for.
  Frames(120);
  EXPECT_EQ(a.CurrentState(), "dead");
  EXPECT_EQ(renderer_->sprite.name, "dead1") << "a held state stays on its last frame";
}

TEST_F(AnimWorld, HeadlessAnimatorWithoutRendererRunsTheSameLogic) {
  // No renderer is added, so renderer_ stays null and only the animator itself can be asked.
  Animator& a = Make("hero", false);
  a.SetTrigger("Hit");
  Frames(7);  // 0.1 s into hit at 12 fps
  EXPECT_EQ(a.CurrentState(), "hit");
  EXPECT_EQ(a.CurrentSprite(), "hit1");
}

TEST_F(AnimWorld, SwappingTheSetKeepsParametersAndTheRunningState) {
  Animator& a = Make();
  a.SetBool("isRunning", true);
  Frames(8);  // run, frame 1 (0.1167 s in)
  a.SetTrigger("Jump");
  // The swap acts at once, without a world frame. The pending Jump has had no frame to fire in, so
  // "run" is still the state carried over.
  a.SetAnimationSet("gold");
  EXPECT_EQ(a.CurrentState(), "run");
  EXPECT_EQ(a.CurrentSprite(), "gold_run1") << "the same state goes on at the same time";
  EXPECT_EQ(renderer_->sprite.name, "gold_run1");
  EXPECT_TRUE(a.GetBool("isRunning"));
  EXPECT_TRUE(a.GetTrigger("Jump")) << "a trigger the new set does not read stays set";
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "run");

  a.SetAnimationSet("hero");
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "jump") << "and fires once a set reads it again";

  a.SetBool("isDead", true);
  Frames(1);
  a.SetAnimationSet("gold");  // no "dead" in the skin: the rules choose afresh
  // isRunning was never switched off, so the skin's run rule matches.
  EXPECT_EQ(a.CurrentState(), "run");

  a.SetAnimationSet("nosuch");
  EXPECT_EQ(a.animationSet, "gold") << "an unknown set leaves the old one";
  EXPECT_EQ(a.CurrentState(), "run");
  // back() on an empty history would be undefined, so this stops the test first.
  ASSERT_FALSE(log::History().empty());
  EXPECT_NE(log::History().back().find("no animation set /nonexistent-anims/nosuch.json"), std::string::npos);
}

TEST_F(AnimWorld, ScenarioCheck) {
  Animator& a = Make();
  a.SetTrigger("Jump");
  // Both entry points return the complaint as text, and none when the check holds. The trigger is
  // still set here, as no frame has passed since.
  EXPECT_EQ(scenario::Run(world_, {"expect", "anim", "Hero", "Jump", "==", "true"}), "");
  Frames(1);
  EXPECT_EQ(scenario::Run(world_, {"expect", "anim", "Hero", "Jump", "==", "false"}), "");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "Jump", "==", "true"),
            "expected 'Hero' Jump == 'true', but it is 'false' (state 'jump')");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "isRunning", "!=", "true"), "");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "@state", "==", "jump"), "");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "@sprite", "==", "jump0"), "");
  // A misspelt parameter is reported instead of being read as false, which would let a "!=" check
  // pass by accident.
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "isRuning", "==", "true"),
            "'Hero' has no animator parameter 'isRuning' (neither set nor read by set 'hero')");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "isDead", "<", "true"),
            "expect anim: unknown comparison '<' (use == or !=)");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Hero", "isDead", "==", "1"), "expect anim: a parameter is true or false, not '1'");
  EXPECT_EQ(scenario::ExpectAnim(world_, "Villain", "isDead", "==", "true"), "expect anim: no object at 'Villain'");
  EXPECT_EQ(scenario::Run(world_, {"expect", "anim", "Hero"}), "expect anim: wrong number of words");
}

}  // namespace
}  // namespace sf::anim

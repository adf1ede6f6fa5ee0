/*
 * Runs short scenario scripts against a small game built in code and compares the result code and
 * the report text. A script is checked as a whole before its first command runs, so a malformed
 * line means that nothing has happened yet. After that the lines run in order: a failed
 * expectation is noted and the script goes on, while a failed action stops it. The engine, the
 * progress store and the flags are shared by the scripts of a test, so a second Run starts from
 * what the first one left.
 */
#include "AppFixtures.h"

#include <algorithm>
#include <fstream>

#include "platform/physics/Physics.h"
#include "platform/store/ProgressStore.h"

namespace sf::test {
namespace {

using app::CommandResult;
using app::kScenarioFailed;
using app::kScenarioMalformed;
using app::kScenarioPassed;

// Box moves one unit a second, so it is at 1 after the first wait and back at 0 a second after
// Reverse. By 2 s three crumbs have come, and the one from 0.52 s went at 1.52 s, which leaves
// two. Both ways of naming a component are used: Box:Counter picks the one on that object, and
// plain Counter finds it without a path. Loading Other removes the crumbs along with the rest of
// Start.
TEST_F(RunnerTest, ObjectFieldAndTimeCommandsPass) {
  // Crumbs come at 0.52 s, 1.02 s and 1.52 s (the spawner starts in the first frame)
  // and live one second each.
  EXPECT_EQ(Run(R"(# the Start scene built in code
expect scene Start
expect object Box
expect object Holder/Inner
expect no object Nothing
expect active Holder/Inner false
expect active Pointer.target false     # the object a field refers to
expect active Box true
expect field Mover.velocity == "1 0"
expect field Box:Counter.count == 0
wait 1
expect position Box 1 0 0.05
expect field Spawner.spawned == 1
call Mover.Reverse
wait 1
expect position Box 0 0 0.05
expect field Spawner.spawned == 3
expect count Crumb(Clone) == 2         # the first crumb lived its second
set field Spawner.limit 5
call Spawner.Restart
wait 1.1
expect field Spawner.spawned == 5
set field Box:Counter.tag "Food"
expect field Counter.tag == "Food"
scene Other
expect scene Other
expect object Marker
expect no object Box
expect count Crumb(Clone) == 0
spawn Crumb 4 5
expect position Crumb(Clone) 4 5 0.001
expect count Crumb(Clone) == 1
move Marker -2 3.5
expect position Marker -2 3.5 0.001
)"),
            kScenarioPassed)
      << report_;
  // A script that passes writes nothing at all to the report.
  EXPECT_EQ(report_, "");
}

TEST_F(RunnerTest, FailedExpectationsAreAllReportedAndTheScriptGoesOn) {
  const int code = Run(R"(set store coins 3
expect store coins == 5
expect store coins >= 1
expect field Spawner.spawned > 0
expect count Box == 1
expect position Box 9 9 0.1
expect object Ghost
expect active Ghost true
expect no object Box
expect field Mover.velocity == "2 0"
set store after 1
expect log "no such line"
)");
  EXPECT_EQ(code, kScenarioFailed);
  EXPECT_EQ(report_,
            "t.scenario:2: expected store coins == 5, got 3\n"
            "t.scenario:4: expected Spawner.spawned > 0, got 0\n"
            "t.scenario:6: expected Box at (9, 9) within 0.1, got (0, 0)\n"
            "t.scenario:7: expected an object 'Ghost', got no object at 'Ghost'\n"
            "t.scenario:8: expected Ghost active true, got no object at 'Ghost'\n"
            "t.scenario:9: expected no object 'Box', got one\n"
            "t.scenario:10: expected Mover.velocity == \"2 0\", got \"1 0\"\n"
            "t.scenario:12: expected a log line containing \"no such line\", got none\n"
            "t.scenario: 8 expectations failed\n");
  // The commands after the failures ran.
  EXPECT_EQ(store::Get().GetInt("after"), 1);
}

TEST_F(RunnerTest, AFailedActionStopsTheScript) {
  engine_->GetWorld().Destroy(*engine_->GetWorld().FindIncludingInactive("Box"));
  engine_->Frame();
  EXPECT_EQ(Run("call Mover.Reverse\nset store after 1\n"), kScenarioFailed);
  EXPECT_EQ(report_, "t.scenario:1: call Mover.Reverse: no live Mover\nt.scenario: stopped at line 1\n");
  EXPECT_FALSE(store::Get().HasKey("after"));
}

TEST_F(RunnerTest, MalformedLinesAreAllReportedBeforeAnythingRuns) {
  const int code = Run(R"(set store before 1
wait soon
frames -1
fly away
expect store coins ~= 3
expect store coins == three
scene Nowhere
spawn Nothing 0 0
expect field Ghost.count == 1
expect field Counter.missing == 1
expect field Counter.count == "three"
expect field Counter.tag == 3
call Counter.Nope
call Counter.ResetCount 5
set flag Missing.flag true
set flag Mover.frozen 1
expect log bare
expect active Box maybe
move Box 1
expect position Box 0 0 -1
seed -5
kill now
expect count Box == 1.5
expect object "unterminated
set field Mover.velocity "0 0"
)");
  EXPECT_EQ(code, kScenarioMalformed);
  // A key that was never written reads as 0, so this and the frame count below show that not even
  // the good first line ran.
  EXPECT_EQ(store::Get().GetInt("before"), 0);
  EXPECT_EQ(engine_->GetWorld().Time().frameCount, 0u);
  const char* expected[] = {
      "t.scenario:2: 'soon' is not a number of seconds (0 or more) (usage: wait SECONDS)",
      "t.scenario:3: '-1' is below 0 (usage: frames N)",
      "t.scenario:4: unknown command 'fly'",
      "t.scenario:5: '~=' is not a comparison",
      "t.scenario:6: 'three' is not a whole number",
      "t.scenario:7: no scene named 'Nowhere' (scenes: Start, Other, Broken)",
      "t.scenario:8: no template named 'Nothing'",
      "t.scenario:9: no component type 'Ghost'",
      "t.scenario:10: Counter has no field 'missing'",
      "t.scenario:11: Counter.count is an int; \"three\" is a string",
      "t.scenario:12: Counter.tag is a string; 3 is an int",
      "t.scenario:13: Counter has no operation 'Nope'",
      "t.scenario:14: Counter.ResetCount takes no argument",
      "t.scenario:15: no flag named 'Missing.flag'",
      "t.scenario:16: flag 'Mover.frozen' holds a bool, not an int",
      "t.scenario:17: the text must be in double quotes",
      "t.scenario:18: 'maybe' is not true or false",
      "t.scenario:19: wrong number of words (usage: move PATH X Y)",
      "t.scenario:20: the tolerance cannot be negative",
      "t.scenario:21: '-5' is not a seed",
      "t.scenario:22: wrong number of words (usage: kill)",
      "t.scenario:23: '1.5' is not a whole number",
      "t.scenario:24: unterminated quoted string",
      "t.scenario:25: Mover.velocity (a vec2) cannot be set by a scenario",
  };
  for (const char* line : expected) EXPECT_NE(report_.find(line), std::string::npos) << line << "\n" << report_;
  // Comparing the number of lines as well catches a message that nobody expected, such as a second
  // complaint about the same line.
  EXPECT_EQ(std::count(report_.begin(), report_.end(), '\n'), static_cast<long>(std::size(expected)));
}

// A scenario places and sets no more than a scene file may: a float that fits (3e38)
// still overflows in the physics, and a field refuses what it refuses from a file.
TEST_F(RunnerTest, NumbersASceneFileCouldNotHoldAreRefusedBeforeAnythingRuns) {
  physics::RegisterComponents();  // for a field with a check of its own
  const int code = Run(R"(set store before 1
spawn Crumb 3e38 0
spawn Crumb 0 -1000001
move Box 1e7 0
move Box 0 -3.4e38
set field Spawner.spread 2e6
set field Rigidbody2D.bodyType "wobbly"
spawn Crumb 1000000 -1000000
move Box -999999.5 0
set field Spawner.spread 1000000
)");
  EXPECT_EQ(code, kScenarioMalformed);
  EXPECT_EQ(store::Get().GetInt("before"), 0);
  EXPECT_EQ(engine_->GetWorld().Time().frameCount, 0u);
  const char* expected[] = {
      "t.scenario:2: '3e38' is farther than a scene reaches (at most 1000000 either way)",
      "t.scenario:3: '-1000001' is farther than a scene reaches",
      "t.scenario:4: '1e7' is farther than a scene reaches (at most 1000000 either way)",
      "t.scenario:5: '-3.4e38' is farther than a scene reaches",
      "t.scenario:6: Spawner.spread: 2e6 is larger than any value a scene needs (at most 1000000 either way)",
      "t.scenario:7: Rigidbody2D.bodyType: unknown bodyType \"wobbly\"",
  };
  for (const char* line : expected) EXPECT_NE(report_.find(line), std::string::npos) << line << "\n" << report_;
  // Six messages for six bad lines, which also proves that the three lines at the limit were
  // accepted.
  EXPECT_EQ(std::count(report_.begin(), report_.end(), '\n'), static_cast<long>(std::size(expected))) << report_;
}

TEST_F(RunnerTest, ABrokenSceneStopsTheRunNamingTheLineAndTheFile) {
  EXPECT_EQ(Run("set store a 1\nscene Broken\nset store b 1\n"), kScenarioMalformed);
  EXPECT_NE(report_.find("t.scenario:2: scene 'Broken' cannot be loaded: Broken.json: field \"x\": bad"),
            std::string::npos)
      << report_;
  EXPECT_EQ(store::Get().GetInt("a"), 1);
  EXPECT_FALSE(store::Get().HasKey("b"));
  EXPECT_EQ(engine_->GetWorld().ActiveSceneName(), "Start");  // the running scene is untouched
}

// "store" reads the values in memory and "stored" reads the saved file. The 7 is never saved, so
// kill brings coins back to 0. The 8 is written by quit, and the 9 set after it is lost to the
// second kill, which leaves 8. The script itself carries on in a fresh world after either command.
TEST_F(RunnerTest, KillLosesUnsavedWritesAndQuitKeepsThem) {
  EXPECT_EQ(Run(R"(set store coins 7
expect store coins == 7
expect stored coins == 0
kill
expect store coins == 0
expect scene Start
set store coins 8
quit
expect stored coins == 8
expect store coins == 8
set store coins 9
kill
expect store coins == 8
)"),
            kScenarioPassed)
      << report_;
}

// The 4 is dropped with the killed world, because no disable hook runs to add it. The next world's
// Counter is set to 5 and quit disables it before saving, so the file holds 5. A total of 9 would
// mean that the kill had run the hook, and 0 that quit had saved too early.
TEST_F(RunnerTest, QuitRunsDisableHooksBeforeSavingAndKillRunsNone) {
  // Counter adds its count to the store key "hits" when it is disabled.
  EXPECT_EQ(Run(R"(set field Counter.count 4
kill
expect stored hits == 0
expect store hits == 0
set field Counter.count 5
quit
expect stored hits == 5
)"),
            kScenarioPassed)
      << report_;
}

TEST_F(RunnerTest, KillPutsFlagsBackAndTheNextWorldStartsFromTheFirstScene) {
  // The total and the flags belong to the process and not to the world, so tests that ran earlier
  // may have changed them.
  app::demo::Spawner::total = 0;
  FlagRegistry::Instance().ResetAll();
  // While frozen, Box stays at 0 for 0.6 s, yet the spawner still drops its crumb at 0.52 s and
  // the total becomes 1. Moving to Other before the kill makes the return to Start visible. Half a
  // second at one unit a second then brings Box to 0.5, which shows that it is no longer frozen.
  EXPECT_EQ(Run(R"(expect flag Mover.frozen == false
set flag Mover.frozen true
wait 0.6
expect position Box 0 0 0.001        # frozen movers stand still
expect flag Spawner.total == 1
scene Other
kill
expect scene Start
expect flag Mover.frozen == false
expect flag Spawner.total == 0
wait 0.5
expect position Box 0.5 0 0.02
)"),
            kScenarioPassed)
      << report_;
}

TEST_F(RunnerTest, ExpectStoredReadsTheFileAndReportsACorruptOne) {
  store::Get().SetInt("gems", 2);
  // The value has to be saved first, because "expect stored" looks at the file and not at memory.
  ASSERT_TRUE(store::Get().Save());
  EXPECT_EQ(Run("expect stored gems == 2\nexpect stored missing == 0\n"), kScenarioPassed) << report_;
  // Replaces the whole file with text that does not parse. The temporary stream closes at the end
  // of the statement, so the script sees the new content. An unreadable file counts as a failed
  // expectation, since nothing is wrong with the script.
  std::ofstream(engine_->StorePath(), std::ios::trunc) << "{ not json";
  EXPECT_EQ(Run("expect stored gems == 2\n"), kScenarioFailed);
  EXPECT_NE(report_.find("t.scenario:1: expected stored gems == 2, got an unreadable file"), std::string::npos)
      << report_;
}

// Adds one command from a plain function and one with a check of its own. "probe deep x" goes to
// the longer name with one word left over. Quoting "deep" makes it an ordinary argument, so that
// line goes to probe with two words.
TEST_F(RunnerTest, OtherModulesAddCommandsAndTheLongestNameWins) {
  std::vector<std::string> seen;
  app::ScenarioRunner::AddCommand("probe", "probe WORD...", [&seen](app::ScenarioContext&, const app::ScenarioArgs& a) {
    seen.push_back("probe:" + std::to_string(a.Size()));
    return CommandResult::Ok();
  });
  app::ScenarioCommand deep;
  deep.usage = "probe deep N";
  // An empty string accepts the line. Any other text is the reason for refusing it, and the runner
  // adds the usage to it. Checks are made for the whole script before the first command runs.
  deep.check = [](app::ScenarioContext&, const app::ScenarioArgs& a) {
    return a.Size() == 1 ? std::string() : std::string("needs one word");
  };
  deep.run = [&seen](app::ScenarioContext& c, const app::ScenarioArgs& a) {
    seen.push_back("deep:" + a.Text(0) + "@" + c.GetWorld().ActiveSceneName());
    // A Failed result is treated like a failed expectation: it is reported with its line and
    // counted at the end.
    return a.Text(0) == "bad" ? CommandResult::Failed("expected good, got bad") : CommandResult::Ok();
  };
  app::ScenarioRunner::AddCommand("probe deep", deep);

  EXPECT_EQ(Run("probe a b\nprobe deep x\nprobe \"deep\" x\nprobe deep bad\n"), kScenarioFailed);
  EXPECT_EQ(seen, (std::vector<std::string>{"probe:2", "deep:x@Start", "probe:2", "deep:bad@Start"}));
  EXPECT_EQ(report_, "t.scenario:4: expected good, got bad\nt.scenario: 1 expectation failed\n");

  seen.clear();
  // The longer name is chosen even with no words after it. The line does not fall back to probe,
  // which would have taken "deep" as its word.
  EXPECT_EQ(Run("probe deep\n"), kScenarioMalformed);
  EXPECT_EQ(report_, "t.scenario:1: needs one word (usage: probe deep N)\n");
  EXPECT_TRUE(seen.empty());

  const auto names = app::ScenarioRunner::CommandNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "probe deep"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "expect no object"), names.end());
}

TEST_F(RunnerTest, SeedRepeatsARun) {
  auto& spawner = *engine_->GetWorld().FindComponent<app::demo::Spawner>();
  // Without a spread the crumb would land at the same x whatever the seed, and the comparison
  // would prove nothing.
  spawner.spread = 3.0f;
  ASSERT_EQ(Run("seed 7\nwait 0.6\n"), kScenarioPassed) << report_;
  const float first = engine_->GetWorld().FindIncludingInactive("Crumb(Clone)")->GetTransform().Position().x;
  // Loading Start again brings a new spawner, so the spread has to be set again. The seed comes
  // after the load, so both waits begin from the same point of the random sequence. In 0.6 s just
  // one crumb appears, and its position is the one compared.
  ASSERT_EQ(Run("scene Start\nset field Spawner.spread 3\nseed 7\nwait 0.6\n"), kScenarioPassed) << report_;
  const float again = engine_->GetWorld().FindIncludingInactive("Crumb(Clone)")->GetTransform().Position().x;
  EXPECT_EQ(first, again);
  // Two zeros would be equal as well, so this makes sure that the seed really had a draw to
  // repeat.
  EXPECT_NE(first, 0.0f);
}

// Calls RunFile directly, because the path must lead to no file. A script that cannot be read
// gives the same code as one with bad lines, and the message goes to the given stream.
TEST_F(RunnerTest, AnUnreadableFileIsMalformed) {
  std::ostringstream out;
  app::ScenarioRunner runner(*engine_);
  EXPECT_EQ(runner.RunFile((dir_ / "missing.scenario").string(), out), kScenarioMalformed);
  EXPECT_NE(out.str().find("missing.scenario: cannot read the scenario file"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace sf::test

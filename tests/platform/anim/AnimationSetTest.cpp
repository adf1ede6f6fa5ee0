/*
 * Feeds JSON text to ParseAnimationSet and checks both outcomes: a filled AnimationSet, or a
 * refusal whose error names the file, the place and the problem. Good text goes through
 * test::Parse, which throws on a refusal, while broken text calls the parser directly so that its
 * error can be inspected. Another test reads the set files in the source assets and looks for
 * their sprites on disk. The last test goes one level up: AnimationLibrary reads a folder written
 * for it, and its refusal is read back from the log history.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnimTestSets.h"
#include "platform/anim/AnimationSet.h"

namespace sf::anim {
namespace {

TEST(AnimationSet, ReadsStatesRulesAndDefaults) {
  const AnimationSet set = test::Parse(test::kHero, "hero");
  ASSERT_EQ(set.states.size(), 5u);
  // StateIndex gives a signed index, hence the cast; the name must exist, as nothing here checks
  // the result before indexing.
  const AnimState& hit = set.states[static_cast<std::size_t>(set.StateIndex("hit"))];
  EXPECT_EQ(hit.mode, PlayMode::Once);
  // Three frames at 12 fps: 3 / 12 = 0.25 s.
  EXPECT_FLOAT_EQ(hit.Duration(), 0.25f);
  EXPECT_EQ(set.states[static_cast<std::size_t>(set.StateIndex("idle"))].mode, PlayMode::Loop);
  ASSERT_EQ(set.rules.size(), 5u);
  // Rules keep the order of the file. That order is their priority, so "dead" has to stay at index
  // 0.
  EXPECT_EQ(set.rules[0].when, (std::vector<std::pair<std::string, bool>>{{"isDead", true}}));
  EXPECT_EQ(set.rules[2].trigger, "Jump");
  EXPECT_EQ(set.initial, "idle") << "the last rule's state when none is named";
  EXPECT_TRUE(set.UsesBool("isRunning"));
  // Bools and triggers are separate kinds of parameter: "Jump" is read by a rule, but as a
  // trigger, so it does not count as a bool.
  EXPECT_FALSE(set.UsesBool("Jump"));
  EXPECT_TRUE(set.UsesTrigger("Hit"));
}

TEST(AnimationSet, FrameAtLoopsOrHolds) {
  // At 10 fps a frame lasts 0.1 s and a full loop of the three lasts 0.3 s.
  AnimState s{"s", {{"a"}, {"b"}, {"c"}}, 10.0f, PlayMode::Loop};
  // A frame starts exactly on its boundary, so 0.099 is still frame 0 and 0.1 is frame 1. Looping
  // takes the whole steps modulo the frame count: 0.3 s is step 3, back to 0, and 1.05 s is step
  // 10, 10 mod 3 = 1.
  const std::pair<float, std::size_t> loop[] = {{0.0f, 0}, {0.099f, 0}, {0.1f, 1}, {0.25f, 2}, {0.3f, 0}, {1.05f, 1}};
  for (auto [t, frame] : loop) EXPECT_EQ(s.FrameAt(t), frame) << t;
  s.mode = PlayMode::Hold;
  EXPECT_EQ(s.FrameAt(0.25f), 2u);
  EXPECT_EQ(s.FrameAt(5.0f), 2u);
}

TEST(AnimationSet, BrokenSetsNameTheFileThePlaceAndTheProblem) {
  // Each pair is a broken text and a piece of the error it must give. Apart from the fault under
  // test a text is kept valid, so that no other check can refuse it first.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"version":1,)", "bad.json: not valid JSON"},
      {R"({"states":{"a":{"frames":["x"]}},"rules":[{"state":"a"}]})", "missing \"version\""},
      {R"({"version":3,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a"}]})", "version: unsupported version 3"},
      {R"({"version":1,"states":{},"rules":[{"state":"a"}]})", "states: expected an object of states"},
      {R"({"version":1,"states":{"a":{"frames":[]}},"rules":[{"state":"a"}]})", "states.a.frames: expected a non-empty list"},
      {R"({"version":1,"states":{"a":{"frames":["x",3]}},"rules":[{"state":"a"}]})", "states.a.frames[1]: expected a sprite name, got 3"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":0}},"rules":[{"state":"a"}]})", "states.a.fps: expected a number"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"mode":"pingpong"}},"rules":[{"state":"a"}]})",
       "states.a.mode: unknown mode \"pingpong\" (known: loop, hold, once)"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"speed":2}},"rules":[{"state":"a"}]})", "states.a.speed: unknown field"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[]})", "rules: expected a non-empty list"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"when":{}}]})", "rules[0]: missing \"state\""},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a"},{"state":"jmp"}]})",
       "rules[1].state: no state \"jmp\" in \"states\""},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a","when":{"isDead":1}}]})",
       "rules[0].when.isDead: expected true or false, got 1"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a","trigger":""}]})", "rules[0].trigger: expected a trigger name"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a","trigger":"Hit"},{"state":"a","when":{"Hit":true}}]})",
       "rules[1].when.Hit: \"Hit\" is a trigger in another rule"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a","if":{}}]})", "rules[0].if: unknown field"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a"}],"initial":"b"})", "initial: expected the name of a state"},
  };
  for (auto [text, message] : cases) {
    AnimationSet set;
    // A marker that must survive: a refused text leaves the caller's set as it was.
    set.name = "untouched";
    std::string error;
    EXPECT_FALSE(ParseAnimationSet(text, "bad.json", set, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << "set: " << text << "\nerror: " << error;
    // rfind with start position 0 can match only at the very beginning, so this means "starts with
    // the file name".
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    EXPECT_EQ(set.name, "untouched");
  }
}

TEST(AnimationSet, ShippedSetsReadAndTheirFramesExist) {
  const std::filesystem::path assets(SNACKFALL_SOURCE_ASSETS);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "anims")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    AnimationSet set;
    std::string error;
    // The full path goes in as the file name, so a failure says which shipped file is broken.
    ASSERT_TRUE(ParseAnimationSet(text.str(), entry.path().string(), set, error)) << error;
    // Frame names carry no folder or extension; "idle0" stands for sprites/idle0.svg.
    for (const AnimState& state : set.states)
      for (const SpriteRef& frame : state.frames)
        EXPECT_TRUE(std::filesystem::exists(assets / "sprites" / (frame.name + ".svg")))
            << entry.path().filename() << " state " << state.name << " frame " << frame.name;
    ++count;
  }
  // With no set file found the loop would check nothing and still pass, so at least one is
  // demanded.
  EXPECT_GE(count, 1);
}

}  // namespace
}  // namespace sf::anim

namespace sf::anim {
namespace {

// What once crashed a start: a range error from the JSON library, deep nesting through
// the messages' printing, and a number past the float range.
TEST(AnimationSet, NumbersPastADoubleAndDeepNestingAreRefusedNotThrown) {
  // Strings rather than literals, because the nesting case is put together at run time. The fps
  // cases surround the range (0, 240]: 240.5 is just above it, and 1e39 fits a double but not a
  // float, whose largest value is about 3.4e38.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":1e999}},"rules":[{"state":"a"}]})",
       "bad.json: not valid JSON"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":1e300}},"rules":[{"state":"a"}]})",
       "states.a.fps: expected a number of frames per second in (0, 240], got 1e+300"},
      // Above 0 as a number, but 0 as a float: the state would never leave its first frame.
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":1e-300}},"rules":[{"state":"a"}]})",
       "states.a.fps: expected a number of frames per second in (0, 240], got 1e-300"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":-12}},"rules":[{"state":"a"}]})", "states.a.fps: expected"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":240.5}},"rules":[{"state":"a"}]})", "states.a.fps: expected"},
      {R"({"version":1,"states":{"a":{"frames":["x"],"fps":1e39}},"rules":[{"state":"a"}]})", "states.a.fps: expected"},
      {R"({"version":1,"states":{"a":{"frames":["x"]}},"rules":[{"state":"a"}],"initial":)" +
           std::string(100000, '[') + std::string(100000, ']') + "}",
       "bad.json: not valid here: the file nests deeper than 128 levels"},
  };
  for (const auto& [text, message] : cases) {
    AnimationSet set;
    std::string error;
    // The nesting case is over 200,000 characters long, so a failure prints only the first 100.
    EXPECT_FALSE(ParseAnimationSet(text, "bad.json", set, error)) << text.substr(0, 100);
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sf::anim

#include <unistd.h>

#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Log.h"

namespace sf::anim {
namespace {

// A set whose frames name sprites that are not there drew nothing without a word.
TEST(AnimationLibrary, ASetWhoseFramesNameMissingSpritesIsRefusedWithTheFrame) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto assets = std::filesystem::temp_directory_path() / ("snackfall-anim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets / "anims");
  std::filesystem::create_directories(assets / "sprites");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the library reads it.
  std::ofstream(assets / "sprites" / "here.svg") << "<svg/>";
  std::ofstream(assets / "anims" / "good.json") << R"({"version":1,"states":{"a":{"frames":["here"]}},"rules":[{"state":"a"}]})";
  std::ofstream(assets / "anims" / "ghostly.json")
      << R"({"version":1,"states":{"a":{"frames":["here"]},"b":{"frames":["here","ghost"]}},"rules":[{"state":"a"}]})";
  log::SetQuiet(true);
  // The size check below counts log lines, so those of earlier tests must go first. Quiet mode
  // does not stop the history from recording.
  log::ClearHistory();
  AnimationLibrary library(assets / "anims");
  EXPECT_NE(library.Find("good"), nullptr);
  // One missing sprite refuses the whole set, even in state "b", which no rule leads to. The good
  // set beside it still loads.
  EXPECT_EQ(library.Find("ghostly"), nullptr);
  log::SetQuiet(false);
  ASSERT_EQ(log::History().size(), 1u);
  EXPECT_NE(log::History()[0].find("ghostly.json: states.b.frames[1]: missing sprite \"ghost\""), std::string::npos)
      << log::History()[0];
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace sf::anim

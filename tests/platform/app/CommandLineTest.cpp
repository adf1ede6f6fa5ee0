/*
 * Checks how program arguments become Options and how the data folder is chosen and made.
 * ParseCommandLine fills the options or returns false with an error that names the argument at
 * fault; flags of the window mode are known to it only through a WindowFlags description passed
 * in. For the folder, ChooseDataDir decides between the candidates, EnsureDirectory creates one,
 * and ResolveDataDir does both for the flag and the environment variable. The folder test works on
 * the real file system and the real environment, so it cleans up both.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"
#include "platform/app/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sf::app {
namespace {

TEST(CommandLine, ReadsEachMode) {
  // One Options serves all the calls below, so each parse must start from defaults and not from
  // what the previous one left.
  Options o;
  std::string error;

  ASSERT_TRUE(ParseCommandLine({}, o, error)) << error;
  EXPECT_EQ(o.mode, Mode::Window);

  ASSERT_TRUE(ParseCommandLine({"--headless", "--scene", "Sandbox", "--seconds", "2.5", "--seed", "42",
                                "--data-dir", "/tmp/x"},
                               o, error))
      << error;
  EXPECT_EQ(o.mode, Mode::Headless);
  EXPECT_EQ(o.scene, "Sandbox");
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");

  // The seed is 2^64 - 1, the largest unsigned 64-bit value. One more is refused in the next test.
  ASSERT_TRUE(ParseCommandLine({"--scenario=a.scenario", "--seed=18446744073709551615"}, o, error)) << error;
  EXPECT_EQ(o.mode, Mode::Scenario);
  EXPECT_EQ(o.scenarioFile, "a.scenario");
  EXPECT_EQ(o.seed, 18446744073709551615u);
  // The 2.5 of the earlier parse must not linger.
  EXPECT_FALSE(o.seconds);

  // Zero is a valid length; only values below it are refused as negative.
  ASSERT_TRUE(ParseCommandLine({"--headless", "--seconds", "0"}, o, error)) << error;
  EXPECT_EQ(o.seconds, 0.0);
  EXPECT_FALSE(o.autopilot);

  ASSERT_TRUE(ParseCommandLine({"--headless", "--autopilot", "--scene", "Arcade1"}, o, error)) << error;
  EXPECT_EQ(o.mode, Mode::Headless);
  EXPECT_TRUE(o.autopilot);
  EXPECT_EQ(o.autopilotStyle, "");
  ASSERT_TRUE(ParseCommandLine({"--autopilot"}, o, error)) << error;
  EXPECT_EQ(o.mode, Mode::Window);
  EXPECT_TRUE(o.autopilot);
  // A way of playing after it, as a word of its own or after '='; a flag is never one.
  ASSERT_TRUE(ParseCommandLine({"--headless", "--autopilot", "novice", "--seed", "3"}, o, error)) << error;
  EXPECT_EQ(o.autopilotStyle, "novice");
  EXPECT_EQ(o.seed, 3u);
  ASSERT_TRUE(ParseCommandLine({"--autopilot=novice"}, o, error)) << error;
  EXPECT_EQ(o.autopilotStyle, "novice");
  // The word after the flag is itself a flag, so it is read as one and not as a way of playing.
  ASSERT_TRUE(ParseCommandLine({"--autopilot", "--headless"}, o, error)) << error;
  EXPECT_EQ(o.autopilotStyle, "");
  EXPECT_EQ(o.mode, Mode::Headless);

  ASSERT_TRUE(ParseCommandLine({"--list-scenes"}, o, error));
  EXPECT_EQ(o.mode, Mode::ListScenes);
  ASSERT_TRUE(ParseCommandLine({"--version"}, o, error));
  EXPECT_EQ(o.mode, Mode::Version);
  // Help wins over everything else, even a flag that would be refused with it.
  ASSERT_TRUE(ParseCommandLine({"--headless", "--scenario", "x", "--help"}, o, error));
  EXPECT_EQ(o.mode, Mode::Help);
}

TEST(CommandLine, RefusesBadArgumentsNamingThem) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Each entry breaks one rule: an unknown word, a missing or malformed value, a repeated flag, or
  // flags that exclude each other. Repeats are caught across both spellings, as in "--seed 1
  // --seed=2".
  const Case cases[] = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--headless", "--seconds"}, "'--seconds' needs a value"},
      {{"--headless", "--seconds", "ten"}, "not 'ten'"},
      {{"--headless", "--seconds", "-1"}, "cannot be negative"},
      {{"--headless", "--seconds", "inf"}, "not 'inf'"},
      {{"--headless", "--seconds", "1s"}, "not '1s'"},
      {{"--seed", "-4"}, "'--seed' needs a whole number"},
      {{"--seed", "1.5"}, "'--seed' needs a whole number"},
      {{"--seed", "18446744073709551616"}, "'--seed' needs a whole number"},
      {{"--scene", ""}, "not empty"},
      {{"--data-dir="}, "not empty"},
      {{"--scenario"}, "'--scenario' needs a value"},
      {{"--headless", "--headless"}, "given twice"},
      {{"--seed", "1", "--seed=2"}, "given twice"},
      {{"--headless=yes"}, "takes no value"},
      {{"--headless", "--scenario", "a"}, "do not go together"},
      {{"--scenario", "a", "--scene", "B"}, "'--scene' does not go with '--scenario'"},
      {{"--seconds", "3"}, "goes only with '--headless'"},
      {{"--scenario", "a", "--autopilot"}, "'--autopilot' does not go with '--scenario'"},
      {{"--list-scenes", "--autopilot"}, "'--autopilot' does not go with '--list-scenes'"},
      {{"--autopilot="}, "'--autopilot' needs a way of playing that is not empty"},
      {{"--autopilot", "novice", "--autopilot"}, "given twice"},
  };
  for (const Case& c : cases) {
    // Joined only for the trace, which gtest prints with any failure in this round of the loop.
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Options o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, o, error));
    // Only a piece of the message is compared, so the wording around it may change.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(CommandLine, TakesWindowFlagsOnlyWhenWindowModeHasThem) {
  WindowFlags window;
  // The parser asks these callbacks about flags it does not know itself: whether the window mode
  // has the flag, and whether the next word is its value.
  window.known = [](std::string_view f) { return f == "--fullscreen" || f == "--window-size"; };
  window.takesValue = [](std::string_view f) { return f == "--window-size"; };
  window.usage = "  --fullscreen\n";
  Options o;
  std::string error;

  // Window flags and common ones mix freely: 800x600 is taken as the value of --window-size, and
  // --seed is still read by the parser itself.
  ASSERT_TRUE(ParseCommandLine({"--fullscreen", "--window-size", "800x600", "--seed", "3"}, o, error, &window))
      << error;
  EXPECT_EQ(o.mode, Mode::Window);
  // The entries are indexed next, so a wrong count has to stop the test here. They keep the order
  // of the command line.
  ASSERT_EQ(o.windowFlags.size(), 2u);
  EXPECT_EQ(o.windowFlags[0], (std::pair<std::string, std::string>{"--fullscreen", ""}));
  EXPECT_EQ(o.windowFlags[1], (std::pair<std::string, std::string>{"--window-size", "800x600"}));

  EXPECT_FALSE(ParseCommandLine({"--headless", "--fullscreen"}, o, error, &window));
  EXPECT_NE(error.find("goes only with a window"), std::string::npos) << error;
  // takesValue is true for this flag and no word follows it, so it is refused.
  EXPECT_FALSE(ParseCommandLine({"--window-size"}, o, error, &window));
  EXPECT_FALSE(ParseCommandLine({"--fullscreen"}, o, error));  // no window mode plugged in
  EXPECT_NE(Usage(&window).find("--fullscreen"), std::string::npos);
}

TEST(DataDir, FlagBeatsEnvironmentBeatsUserFolder) {
  // The candidates go from strongest to weakest, and the first one given wins.
  EXPECT_EQ(ChooseDataDir("/flag", "/env", "/pref/"), "/flag");
  EXPECT_EQ(ChooseDataDir("", "/env", "/pref/"), "/env");
  EXPECT_EQ(ChooseDataDir("", "", "/pref/"), "/pref/");
}

TEST(DataDir, MakesMissingFoldersAndRefusesAFileInTheWay) {
  const auto root = std::filesystem::temp_directory_path() / "snackfall-app-datadir";
  // The folder name is fixed, so leftovers of an interrupted run are removed first; they could
  // make a folder exist too early.
  std::filesystem::remove_all(root);
  std::string error;
  // Two missing levels, so the parent has to be created as well.
  const auto nested = root / "a" / "b";
  ASSERT_TRUE(EnsureDirectory(nested.string(), error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(EnsureDirectory(nested.string(), error));  // already there

  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(EnsureDirectory((root / "file").string(), error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  // Here the path itself does not exist, but its parent is a file, so creation fails and the
  // message differs from the one above.
  EXPECT_FALSE(EnsureDirectory((root / "file" / "below").string(), error));
  EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;

  // The flag is used as given and made when missing.
  std::string chosen;
  // The trailing slash is dropped from the result: "c/" comes back as "c".
  ASSERT_TRUE(ResolveDataDir((root / "c/").string(), chosen, error)) << error;
  EXPECT_EQ(chosen, (root / "c").string());
  EXPECT_TRUE(std::filesystem::is_directory(root / "c"));

  // Without the flag the environment variable names it.
  const char* before = std::getenv(kDataDirVariable);
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = before ? before : "";
  setenv(kDataDirVariable, (root / "env").c_str(), 1);
  ASSERT_TRUE(ResolveDataDir("", chosen, error)) << error;
  EXPECT_EQ(chosen, (root / "env").string());
  // The variable is still set at this point, so this also shows the flag winning over it.
  ASSERT_TRUE(ResolveDataDir((root / "flag").string(), chosen, error)) << error;
  EXPECT_EQ(chosen, (root / "flag").string());
  // The pointer is only tested for null here, which tells a variable that was set from one that
  // was absent and has to be unset again.
  if (before) setenv(kDataDirVariable, saved.c_str(), 1);
  else unsetenv(kDataDirVariable);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sf::app

// Faults found by probing the game as a clumsy user and an attacker would, each kept
// with its reproduction.
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "AppFixtures.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/core/Log.h"

namespace sf::test {
namespace {

bool Logged(const std::string& part) {
  for (const std::string& line : log::History())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// `wait 4e7` ran no frames at all (its frame count overflowed an int), and a key that
// is not UTF-8 logged an error and went on: both are refused before the first frame.
TEST_F(RunnerTest, LinesThatCannotRunAsWrittenAreRefusedBeforeTheRun) {
  const std::pair<std::string, std::string> cases[] = {
      {"wait 4e7\n", "t.scenario:1: '4e7' is longer than a scenario may wait (at most 86400 seconds)"},
      {"wait 1e38\n", "t.scenario:1: '1e38' is longer than a scenario may wait"},
      {"set store \xff\xfe 3\n", "t.scenario:1: the key is not valid UTF-8 text"},
  };
  for (const auto& [script, message] : cases) {
    SCOPED_TRACE(script);
    EXPECT_EQ(Run(script), app::kScenarioMalformed) << report_;
    EXPECT_NE(report_.find(message), std::string::npos) << report_;
  }
}

TEST_F(RunnerTest, AScenarioThatIsNotARegularFileIsRefusedWithItsReason) {
  const std::pair<std::string, std::string> cases[] = {
      {dir_.string(), "it is a folder, not a file"},
      {"/dev/zero", "it is not a regular file"},
      {(dir_ / "none.scenario").string(), "No such file or directory"},
  };
  for (const auto& [path, reason] : cases) {
    std::ostringstream out;
    app::ScenarioRunner runner(*engine_);
    EXPECT_EQ(runner.RunFile(path, out), app::kScenarioMalformed) << out.str();
    EXPECT_EQ(out.str(), path + ": cannot read the scenario file (" + reason + ")\n");
  }
}

// On a full or read-only disk `quit` logged "could not save progress" and then
// "progress saved".
TEST_F(RunnerTest, ARestartAfterAFailedSaveDoesNotSayTheProgressWasSaved) {
  const auto file = dir_ / "progress.json";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // the save's rename fails onto it
  log::ClearHistory();
  Run("set store k 1\nquit\n");
  EXPECT_TRUE(Logged("could not save progress"));
  EXPECT_FALSE(Logged("progress saved"));
  EXPECT_TRUE(Logged("restarting after an orderly end: the progress could not be saved"));
}

}  // namespace
}  // namespace sf::test

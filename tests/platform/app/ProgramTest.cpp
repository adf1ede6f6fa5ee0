// Runs the built program whole: exit codes and messages of the command line and of a
// scripted run. Skipped when the program has not been built.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int code = -1;
  std::string out;  ///< stdout and stderr together.
};

/// Runs the program with `args` (no shell in between) and collects its output.
Outcome RunProgram(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    std::string program = SNACKFALL_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(SNACKFALL_BINARY)) GTEST_SKIP() << "snackfall is not built";
    dir_ = std::filesystem::temp_directory_path() /
           ("snackfall-program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));  // other checkouts on this machine run the same tests
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Script(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  std::string Data() const { return (dir_ / "data").string(); }

  std::filesystem::path dir_;
};

TEST_F(ProgramTest, BadCommandLinesExitTwoWithTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--headless", "--seconds", "-1"},
      {"--headless", "--seconds", "soon"},
      {"--headless", "--seed"},
      {"--scenario", "x", "--headless"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front() + " ...");
    const Outcome o = RunProgram(args);
    EXPECT_EQ(o.code, 2) << o.out;
    EXPECT_NE(o.out.find("usage:"), std::string::npos) << o.out;
  }
  const Outcome unknownScene = RunProgram({"--headless", "--scene", "Nowhere", "--data-dir", Data()});
  EXPECT_EQ(unknownScene.code, 2);
  EXPECT_NE(unknownScene.out.find("unknown scene 'Nowhere' for --scene (scenes: "), std::string::npos)
      << unknownScene.out;
  EXPECT_NE(unknownScene.out.find("Sandbox"), std::string::npos) << "the message lists the scenes";
}

TEST_F(ProgramTest, InformationFlagsExitZero) {
  const Outcome version = RunProgram({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("snackfall ") + SNACKFALL_VERSION + "\n");
  const Outcome scenes = RunProgram({"--list-scenes"});
  EXPECT_EQ(scenes.code, 0);
  EXPECT_EQ(scenes.out.rfind("Splash\n", 0), 0u) << scenes.out;  // first in the build order
  EXPECT_NE(scenes.out.find("\nSandbox\n"), std::string::npos) << scenes.out;
  const Outcome help = RunProgram({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--scenario FILE"), std::string::npos);
}

TEST_F(ProgramTest, HeadlessRunsFixedFramesAndKeepsItsFilesInTheDataFolder) {
  const Outcome o = RunProgram({"--headless", "--scene", "Sandbox", "--seconds", "0.5", "--data-dir", Data()});
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("headless run of 30 frames"), std::string::npos) << o.out;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Data()) / "snackfall.log"));
  // A fresh folder gets its progress file at the run's end, even with nothing set.
  const std::filesystem::path progress = std::filesystem::path(Data()) / "progress.json";
  ASSERT_TRUE(std::filesystem::is_regular_file(progress)) << o.out;
  std::ifstream in(progress);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find('{'), std::string::npos) << text;
}

TEST_F(ProgramTest, AFailedFinalSaveExitsOneAndSaysSo) {
  // As root no folder is read-only, so the save is made to fail by length: the data
  // folder leaves room for "progress.json" (and the log) inside PATH_MAX, but not for
  // the name of the temporary file a save writes first.
  const std::size_t length = PATH_MAX - 1 - std::string("/progress.json").size() - 6;
  std::string data = (dir_ / "long").string();
  while (data.size() < length) {
    std::size_t segment = std::min<std::size_t>(200, length - data.size() - 1);
    if (length - data.size() - 1 - segment == 1) --segment;  // no last folder of nothing
    data += '/' + std::string(segment, 'd');
  }
  ASSERT_EQ(data.size(), length);
  const Outcome o = RunProgram({"--headless", "--scene", "Sandbox", "--seconds", "0.2", "--data-dir", data});
  EXPECT_EQ(o.code, 1) << o.out;
  EXPECT_NE(o.out.find("could not save progress: "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("headless run of 12 frames"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("; the progress could not be saved\n"), std::string::npos) << o.out;
  EXPECT_FALSE(std::filesystem::exists(data + "/progress.json"));
}

// The app attaches the autopilot the game registers for the scene; what it prints is the game's.
TEST_F(ProgramTest, AutopilotPlaysTheSceneAndSaysHowItWent) {
  Outcome o = RunProgram({"--headless", "--autopilot", "--scene", "Arcade1", "--seconds", "1", "--data-dir", Data()});
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("autopilot: unfinished in scene 'Arcade1': food "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("headless run of 60 frames"), std::string::npos) << o.out;
  // One outcome line on stdout and stderr together.
  const auto first = o.out.find("autopilot: unfinished");
  EXPECT_EQ(o.out.find("autopilot: unfinished", first + 1), std::string::npos) << o.out;

  o = RunProgram({"--headless", "--autopilot", "--scene", "Sandbox", "--seconds", "0.2", "--data-dir", Data()});
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("autopilot: no autopilot plays scene 'Sandbox'; nothing to play"), std::string::npos) << o.out;

  const std::string bad = Script("bad.scenario", "autopilot maybe\n");
  o = RunProgram({"--scenario", bad, "--data-dir", Data()});
  EXPECT_EQ(o.code, 2) << o.out;
  EXPECT_NE(o.out.find("expected on or off"), std::string::npos) << o.out;
}

// A way of playing is one the game's autopilots name; another is a bad flag, and one
// the scene's autopilot lacks leaves the scene to run on without it.
TEST_F(ProgramTest, AutopilotStylesAreTheGamesOwn) {
  Outcome o = RunProgram({"--headless", "--autopilot", "novice", "--scene", "Arcade1", "--seconds", "1", "--data-dir", Data()});
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("autopilot: unfinished in scene 'Arcade1': food "), std::string::npos) << o.out;

  o = RunProgram({"--headless", "--autopilot=expert", "--scene", "Arcade1", "--seconds", "1", "--data-dir", Data()});
  EXPECT_EQ(o.code, 2) << o.out;
  EXPECT_NE(o.out.find("--autopilot: no autopilot of this game plays as 'expert'"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("headless run of"), std::string::npos) << o.out;

  o = RunProgram({"--headless", "--autopilot", "novice", "--scene", "Arcade2", "--seconds", "0.2", "--data-dir", Data()});
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("autopilot: the autopilot of scene 'Arcade2' plays one way only, not as 'novice'; nothing to play"),
            std::string::npos)
      << o.out;

  const std::string novice = Script("novice.scenario", "scene Arcade1\nautopilot on novice\nwait 0.5\nexpect field Autopilot.style == \"novice\"\nautopilot on good\nframes 1\nexpect field Autopilot.style == \"good\"\nautopilot on daredevil\n");
  o = RunProgram({"--scenario", novice, "--data-dir", Data()});
  EXPECT_NE(o.out.find("autopilot: the autopilot of scene 'Arcade1' plays as good or novice, not as 'daredevil'"),
            std::string::npos)
      << o.out;
}

TEST_F(ProgramTest, ScenarioExitCodesAndMessages) {
  const std::string pass = Script("pass.scenario", "set store k 3\nquit\nexpect stored k == 3\n");
  Outcome o = RunProgram({"--scenario", pass, "--data-dir", Data()});
  EXPECT_EQ(o.code, 0) << o.out;

  const std::string fail = Script("fail.scenario", "wait 0.1\nexpect store nothing == 1\nexpect scene Sandbox\n");
  o = RunProgram({"--scenario", fail, "--data-dir", Data()});
  EXPECT_EQ(o.code, 1) << o.out;
  EXPECT_NE(o.out.find(fail + ":2: expected store nothing == 1, got 0\n"), std::string::npos) << o.out;

  const std::string bad = Script("bad.scenario", "wait 1\nteleport Crate\n");
  o = RunProgram({"--scenario", bad, "--data-dir", Data()});
  EXPECT_EQ(o.code, 2) << o.out;
  EXPECT_NE(o.out.find(bad + ":2: unknown command 'teleport'"), std::string::npos) << o.out;

  o = RunProgram({"--scenario", (dir_ / "missing.scenario").string(), "--data-dir", Data()});
  EXPECT_EQ(o.code, 2) << o.out;
  EXPECT_NE(o.out.find("cannot read the scenario file"), std::string::npos) << o.out;
}

}  // namespace

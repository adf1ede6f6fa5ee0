// The game's hooks in AppSetup, through the whole program run in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Registration.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scenario/Commands.h"

namespace sf::test {
namespace {

// Gives each test a temporary directory of its own for the script and the program's data.
class AppSetupTest : public ::testing::Test {
 protected:
  AppSetupTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snackfall-setup-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the path made. On failure dir_ is
    // empty, which the test asserts against before it runs a script.
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
    log::SetQuiet(true);
  }
  ~AppSetupTest() override {
    log::CloseFile();
    std::error_code ec;
    // With the error_code overload a failed removal does not throw out of the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  /// Runs a script with the game and `setup`; the exit code.
  int RunScript(const std::string& script, app::AppSetup setup) {
    const std::string file = dir_ + "/t.scenario";
    std::ofstream(file) << script;
    std::vector<std::string> args = {"snackfall", "--scenario", file, "--data-dir", dir_ + "/data"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args is complete before the first is taken
    // and is not changed until the run is over.
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    const int code = app::Run(static_cast<int>(argv.size()), argv.data(), setup);
    out = testing::internal::GetCapturedStdout();
    return code;
  }

  std::string dir_;
  std::string out;
};

TEST_F(AppSetupTest, TheGameAddsScenarioCommandsWithoutTheApp) {
  int hooked = 0;
  int ran = 0;
  app::AppSetup setup;
  setup.registerGame = game::RegisterAll;
  setup.configureGame = game::Configure;
  // The counters are captured by reference; both runs finish inside this test, while the counters
  // still exist.
  setup.addScenarioCommands = [&hooked, &ran] {
    ++hooked;
    scenario::Command command;
    command.usage = "tally N";
    command.check = [](scenario::Context&, const scenario::Args& args) {
      // An empty string means no complaint. The count is checked first, so Text(0) is read only
      // when there is a word to read.
      if (auto e = scenario::CheckCount(args, 1, 1); !e.empty()) return e;
      return scenario::CheckWholeNumber(args.Text(0));
    };
    command.run = [&ran](scenario::Context& context, const scenario::Args& args) {
      // The result is used without a test because check has already accepted the word as a whole
      // number.
      ran += *scenario::ParseInt(args.Text(0));
      return context.GetWorld().ActiveSceneName() == "Sandbox" ? scenario::Result::Ok()
                                                              : scenario::Result::Failed("not in the sandbox");
    };
    scenario::AddCommand("tally", std::move(command));
  };
  ASSERT_FALSE(dir_.empty());
  // The two tallies add 2 + 3 = 5, so both ran and both found the sandbox active.
  EXPECT_EQ(RunScript("scene Sandbox\ntally 2\nwait 0.1\ntally 3\n", setup), 0) << out;
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(ran, 5);

  // A bad line of the game's command is found before the first frame, like any other.
  ran = 0;
  // The valid "tally 2" before the bad line must not run either, which is why ran stays 0.
  EXPECT_EQ(RunScript("scene Sandbox\ntally 2\ntally lots\n", setup), 2) << out;
  EXPECT_NE(out.find("t.scenario:3: 'lots' is not a whole number (usage: tally N)"), std::string::npos) << out;
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace sf::test

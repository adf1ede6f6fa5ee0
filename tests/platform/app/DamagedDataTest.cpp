// Runs the built program on a data folder holding damaged files: the game starts,
// from the backup where there is one, keeps the damaged file aside and says so.
// Skipped when the program has not been built.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/ProgressStore.h"
#include "platform/store/StoreFormat.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

// Each test plants bad input in a fresh temporary folder, starts the program on it as a child
// process, then judges the exit code, the captured output and the files left behind. The fixture
// owns the folder, and the table-driven tests call its TearDown and SetUp again for every case, so
// nothing carries over. Nothing is shared with the child but its arguments, the folder and the
// pipe it prints to.
struct ProgramRun {
  int code = -1;
  std::string out;  ///< stdout and stderr together.
};

// The child sends both output streams into one pipe, and the parent reads that to its end before
// collecting the exit status. A code of -1 means the pipe could not be made or the program did not
// exit normally; 127 means it could not be executed.
ProgramRun RunProgram(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // execv takes pointers to mutable characters, so the const arguments are copied first; the
    // copies must outlive argv, which only points into them.
    std::vector<std::string> copies = args;
    std::string program = SNACKFALL_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  ProgramRun run;
  char buffer[4096];
  // The loop ends when no write end is open, hence the parent closing its own beforehand. Waiting
  // for the child first could hang both once a long output filled the pipe.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the text is on file
// before the program starts.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class DamagedData : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(SNACKFALL_BINARY)) GTEST_SKIP() << "snackfall is not built";
    std::string pattern = (fs::temp_directory_path() / "snackfall-damaged-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw; after a skipped set-up dir_ is still
    // empty.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> EntriesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }
  fs::path dir_;
};

// Deep(3) gives "[[[]]]": the brackets balance, so depth is the only thing to object to.
std::string Deep(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(DamagedData, AProgressFileThatThrowsOrNestsTooDeepStartsTheGameFromTheBackup) {
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a number too large for a double", "1e999\n", "is not valid JSON"},
      {"nested 100,000 deep", Deep(100000), "nests deeper than 128 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A file set aside by the previous case would break the count of exactly one below.
    TearDown();
    SetUp();
    WriteText(dir_ / "progress.json.bak", store::Serialise({{"Coins", 42}}));
    WriteText(dir_ / "progress.json", c.text);
    const ProgramRun run = RunProgram({"--headless", "--seconds", "0.1", "--data-dir", dir_.string()});
    EXPECT_EQ(run.code, 0) << run.out;
    const std::vector<std::string> aside = EntriesStartingWith("progress.json.corrupt-");
    // Stops the test here because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u) << run.out;
    EXPECT_EQ(ReadText(dir_ / aside[0]), c.text) << "kept aside unchanged";
    for (const std::string part : {(dir_ / "progress.json").string(), std::string(c.reason), aside[0],
                                   std::string("loaded the backup")})
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    EXPECT_EQ(ProgressStore::ReadFile((dir_ / "progress.json").string()), (std::map<std::string, int>{{"Coins", 42}}))
        << "the backup's progress is saved back in place";
    for (const char* written : {"progress.json", "snackfall.log"}) {
      // The mask drops the file type bits from st_mode and leaves the permissions.
      struct stat st {};
      ASSERT_EQ(::stat((dir_ / written).c_str(), &st), 0) << written;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << written << " is readable by its owner only";
    }
  }
}

// The player is told in the menu, not only in the log.
TEST_F(DamagedData, TheMenuTellsThePlayerWhenTheSaveWasDamaged) {
  const struct {
    const char* name;
    bool backup;
    const char* notice;
  } cases[] = {
      {"with a good backup", true, "Save damaged: the backup was restored"},
      {"with no backup", false, "Save damaged and set aside: starting afresh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.backup) WriteText(dir_ / "progress.json.bak", store::Serialise({{"Coins", 42}}));
    // The layout is sound; only the number, beyond a double's range of about 1.8e308, spoils it.
    WriteText(dir_ / "progress.json", "{\"format\": 1, \"values\": {\"Coins\": 1e999}}");
    WriteText(dir_ / "menu.scenario", std::string("scene Menu\nwait 0.2\nexpect toast \"") + c.notice +
                                          "\"\n");
    // The expectation is checked inside the program: a toast that does not match makes the
    // scenario exit with a nonzero code.
    const ProgramRun run = RunProgram({"--scenario", (dir_ / "menu.scenario").string(), "--data-dir", dir_.string()});
    EXPECT_EQ(run.code, 0) << run.out;
  }
}

TEST_F(DamagedData, AGamesServiceFileThatIsAPipeOrThrowsDoesNotStopTheStart) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
      {"a number too large for a double", [](const fs::path& p) { WriteText(p, "[1e999]"); }, "not valid JSON"},
      {"nested 100,000 deep", [](const fs::path& p) { WriteText(p, Deep(100000)); }, "nests deeper than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path file = dir_ / "games-service.json";
    // Opening a pipe for reading normally blocks until a writer appears, so a program that simply
    // opened this one would hang, and the test with it.
    c.make(file);
    const ProgramRun run = RunProgram({"--headless", "--seconds", "0.1", "--data-dir", dir_.string()});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(file.string() + " is broken ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
    // symlink_status looks at the entry without opening it, so the check works for the pipe as
    // well as for ordinary files.
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".broken"))) << run.out;
  }
}

}  // namespace
}  // namespace sf::test

/*
 * Makes saves fail on purpose and checks that neither the values in memory nor the last good file
 * suffer from it. A table pairs each cause with its cure; the test saves once, applies the cause,
 * sees Save fail twice, then cures it and expects the same store to save without any value being
 * set again. The write limit and the signal handling it changes belong to the whole process, so
 * they must be put back whatever way the test ends. The last test covers the temporary files left
 * by writers that died.
 */
#include <signal.h>
#include <sys/resource.h>

#include <functional>

#include "store/StoreFixtures.h"

namespace sf::test {
namespace {

using Map = std::map<std::string, int>;
namespace fs = std::filesystem;

/// Caps the size of files this process may write (a full disk, also for root);
/// SIGXFSZ is ignored so that the write fails with EFBIG instead of killing us.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the cap is set: the default action of SIGXFSZ ends the process, so the
    // reverse order would leave a gap.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    // Only the soft limit goes down. The hard limit stays as it was, which lets an ordinary
    // process raise the soft one again in Lift.
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() { Lift(); }
  // Called by the cure, by the test after its saves and by the destructor, so repeats must do
  // nothing. The limit is raised before the old handler returns, or a write in between could still
  // kill the process.
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
  bool lifted_ = false;
};

/// One way for a save to fail: `cause` makes it fail (for root too), `cure` removes it.
struct FailureCase {
  const char* name;
  std::function<void(const std::string& dir, const std::string& path)> cause;
  std::function<void(const std::string& dir, const std::string& path)> cure;
  const char* reason;  // in the error line
  bool oldFileStays;   // whether the last good file is still in place meanwhile
};

TEST_F(StoreTest, AFailedSaveKeepsEverythingAndTheNextSaveAfterTheCureSucceeds) {
  // Lives outside the table because one lambda creates the limit and another lifts it. If an
  // ASSERT leaves the test early, its destructor still removes the cap.
  std::unique_ptr<FileSizeLimit> limit;
  const FailureCase cases[] = {
      {"a folder in place of the file",
       [](const std::string&, const std::string& path) {
         fs::remove(path);
         // A file cannot be renamed over a folder, so the save gets as far as its last step. The
         // file put inside also keeps a plain remove from clearing the way.
         fs::create_directory(path);
         WriteText(path + "/someone's", "x");
       },
       [](const std::string&, const std::string& path) { fs::remove_all(path); }, "cannot replace", false},
      {"disk full (file size limit)",
       [&](const std::string&, const std::string&) { limit = std::make_unique<FileSizeLimit>(16); },
       [&](const std::string&, const std::string&) { limit->Lift(); }, "cannot write", true},
      {"the folder replaced by a file",
       [](const std::string& dir, const std::string&) {
         fs::remove_all(dir);
         WriteText(dir, "not a folder");
       },
       [](const std::string& dir, const std::string&) {
         fs::remove(dir);
         fs::create_directory(dir);
       },
       "cannot create a temporary file", false},
      {"the folder gone", [](const std::string& dir, const std::string&) { fs::remove_all(dir); },
       [](const std::string& dir, const std::string&) { fs::create_directory(dir); }, "cannot create a temporary file",
       false},
  };
  bool first = true;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp and TearDown once per test, not per table row, so later rows call
    // them by hand to get a new folder and an empty log.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    // The store gets a subfolder because some causes delete or replace its folder, while dir_
    // itself must stay for the fixture.
    const std::string dir = dir_ + "/data";
    const std::string path = dir + "/progress.json";
    fs::create_directory(dir);

    ProgressStore store(path);
    store.Load();
    store.SetInt("Coins", 10);
    ASSERT_TRUE(store.Save());
    const std::string lastGood = ReadText(path);

    store.SetInt("Coins", 11);
    store.SetInt("Best", 900);
    c.cause(dir, path);
    log::ClearHistory();
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save()) << "a retry with the cause still there fails the same way";
    if (limit) limit->Lift();  // Only the save itself runs under the cap.

    EXPECT_NE(LogLineWith({path, c.reason, "kept in memory"}), "") << AllLog();
    EXPECT_EQ(store.GetInt("Coins"), 11);
    EXPECT_EQ(store.GetInt("Best"), 900);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // True only for the full disk; in the other rows the cause itself has already removed the old
    // file.
    if (c.oldFileStays) {
      EXPECT_EQ(ReadText(path), lastGood) << "a failed save leaves the last good file untouched";
    }
    // In the last two rows `dir` is a plain file or missing, and directory_iterator would throw on
    // it.
    if (fs::is_directory(dir)) {
      for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
            << "temporary file left behind: " << e.path();
      }
    }

    c.cure(dir, path);
    limit.reset();
    // No SetInt comes between the cure and this save, so 11 and 900 can only come from what the
    // store kept through the failures.
    ASSERT_TRUE(store.Save()) << AllLog();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ProgressStore::ReadFile(path), (Map{{"Best", 900}, {"Coins", 11}}));
    for (const auto& e : fs::directory_iterator(dir)) {
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
  }
}

TEST_F(StoreTest, LoadRemovesOnlyTemporaryFilesOfWritersThatNoLongerRun) {
  SaveValues(path_, {{"Coins", 1}});
  // Pid 1 always runs; a pid past the kernel's limit never does.
  const std::string running = path_ + ".tmp-1-aaaaaa";
  const std::string dead = path_ + ".tmp-99999999-bbbbbb";
  const std::string deadBackup = path_ + ".bak.tmp-99999999-3";
  // No pid follows ".tmp-", so nothing ties this file to a writer that ended, and Load must leave
  // it alone.
  const std::string unrelated = path_ + ".tmp-notes";
  for (const std::string& p : {running, dead, deadBackup, unrelated}) WriteText(p, "partial");
  ProgressStore store(path_);
  store.Load();
  EXPECT_TRUE(fs::exists(running));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(deadBackup));
  EXPECT_TRUE(fs::exists(unrelated));
  EXPECT_EQ(store.GetInt("Coins"), 1);
}

}  // namespace
}  // namespace sf::test

/*
 * Runs a ProgressStore against real files and compares what it holds in memory with what reaches
 * the disk. Values go in through SetInt, are written by Save, and come back either through a
 * second store's Load or through ReadFile, which looks at a file without a store. Each test starts
 * in the empty folder made by the fixture, so the first Load there finds no file and reports
 * Fresh. The last test works on the process-wide store behind store::Get and has to put the
 * fallback back before it ends.
 */
#include <climits>

#include "store/StoreFixtures.h"

namespace sf::test {
namespace {

using Outcome = ProgressStore::LoadOutcome;

TEST_F(StoreTest, ValuesSurviveASaveAndALoadExactly) {
  // "Coins" and "coins" must stay two entries, the int limits must not be narrowed, and the quote,
  // backslash, newline and tab must survive the file's own escaping.
  const std::map<std::string, int> values = {
      {"Coins", 1250},      {"coins", -3},           {"", 7},
      {"max", INT_MAX},     {"min", INT_MIN},        {"zero", 0},
      {"Ünïcødé ✓", 42},    {"quote\"back\\slash\nnew line\ttab", 9},
      {"Skin.Dragon.Owned", 1},
  };
  {
    // The inner scope ends this store before the next one opens the file, so the values read back
    // can only come from the disk.
    ProgressStore store(path_);
    EXPECT_EQ(store.Load(), Outcome::Fresh);
    for (const auto& [key, value] : values) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  ProgressStore reloaded(path_);
  EXPECT_EQ(reloaded.Load(), Outcome::Loaded);
  EXPECT_EQ((std::map<std::string, int>(reloaded.All().begin(), reloaded.All().end())), values);
  EXPECT_EQ(ProgressStore::ReadFile(path_), values);
  EXPECT_FALSE(reloaded.HasUnsavedChanges());
  // Comparing the whole folder also catches a leftover temporary file, or a backup made when there
  // was nothing to back up.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"progress.json"}));
}

TEST_F(StoreTest, ReadsGiveTheDefaultAndNeverCreateAKey) {
  ProgressStore store(path_);
  store.Load();
  EXPECT_EQ(store.GetInt("BestScore"), 0);
  EXPECT_EQ(store.GetInt("BestScore", -1), -1);
  EXPECT_FALSE(store.HasKey("BestScore"));

  store.SetInt("BestScore", 0);
  EXPECT_TRUE(store.HasKey("BestScore"));
  EXPECT_EQ(store.GetInt("BestScore", -1), 0) << "a stored 0 is a value, not a missing key";
  EXPECT_FALSE(store.HasKey("bestscore")) << "keys are case-sensitive";
  EXPECT_EQ(store.GetInt("bestscore", 5), 5);

  store.SetInt("BestScore", 17);
  EXPECT_EQ(store.GetInt("BestScore", -1), 17) << "writes are seen at once";
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ProgressStore::ReadFile(path_), (std::map<std::string, int>{{"BestScore", 17}}))
      << "only the written key is on disk, not the ones read";
}

TEST_F(StoreTest, EachSaveKeepsThePreviousFileAsTheBackup) {
  ProgressStore store(path_);
  store.Load();
  store.SetInt("Level", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(ProgressStore::ReadFile(store.BackupPath())) << "no backup before there was a previous save";

  // Levels 1, 2 and 3 are saved in turn: the second save puts 1 in the backup, the third replaces
  // that with 2. The backup is one save behind and older ones are gone.
  store.SetInt("Level", 2);
  ASSERT_TRUE(store.Save());
  store.SetInt("Level", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ProgressStore::ReadFile(path_), (std::map<std::string, int>{{"Level", 3}}));
  EXPECT_EQ(ProgressStore::ReadFile(store.BackupPath()), (std::map<std::string, int>{{"Level", 2}}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"progress.json", "progress.json.bak"}));
}

TEST_F(StoreTest, AFreshInstallationSavesAnEmptyFileAndSaysOnlyAnInfoLine) {
  ProgressStore store(path_);
  EXPECT_EQ(store.Load(), Outcome::Fresh);
  EXPECT_EQ(log::History().size(), 1u) << AllLog();
  EXPECT_NE(LogLineWith({path_, "starting fresh"}), "") << AllLog();
  // ReadFile tells a missing file (no value) from a saved file without keys (an empty map), so
  // Save must write even when nothing was set.
  EXPECT_FALSE(ProgressStore::ReadFile(path_));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ProgressStore::ReadFile(path_), (std::map<std::string, int>{}));
}

TEST_F(StoreTest, AKeyThatIsNotUtf8IsRefusedWithAMessage) {
  ProgressStore store(path_);
  store.Load();
  // Load logs a line on a fresh start; left in, it would make the count below four instead of
  // three.
  log::ClearHistory();
  // Three ways to be malformed: a sequence cut short, an overlong form and an encoded surrogate.
  // Each is refused by SetInt itself, with one log line per key.
  store.SetInt("bad\xC3", 1);
  store.SetInt("overlong\xC0\xAF", 1);
  store.SetInt("surrogate\xED\xA0\x80", 1);
  EXPECT_TRUE(store.All().empty());
  EXPECT_EQ(log::History().size(), 3u) << AllLog();
  EXPECT_NE(LogLineWith({"not valid UTF-8"}), "");
  store.SetInt("fine \xE2\x9C\x93", 1);
  EXPECT_TRUE(store.HasKey("fine \xE2\x9C\x93"));
}

TEST_F(StoreTest, TheLocatorFallsBackToAStoreThatNeverTouchesTheDisk) {
  store::Set(nullptr);
  ProgressStore& memory = store::Get();
  EXPECT_TRUE(memory.Path().empty());
  memory.SetInt("Locator.Test", 3);
  EXPECT_EQ(store::Get().GetInt("Locator.Test"), 3);
  EXPECT_TRUE(memory.Save());
  EXPECT_FALSE(memory.HasUnsavedChanges());

  ProgressStore file(path_);
  file.Load();
  store::Set(&file);
  EXPECT_EQ(&store::Get(), &file);
  EXPECT_FALSE(store::Get().HasKey("Locator.Test"));
  store::Get().SetInt("Locator.Test", 4);
  ASSERT_TRUE(store::Get().Save());
  EXPECT_EQ(ProgressStore::ReadFile(path_), (std::map<std::string, int>{{"Locator.Test", 4}}));

  // The locator holds a plain pointer to `file`, so it must be reset before that store goes out of
  // scope. The fallback is the same object as before and still has its 3, untouched by the 4
  // written to the file store.
  store::Set(nullptr);
  EXPECT_EQ(&store::Get(), &memory);
  EXPECT_EQ(store::Get().GetInt("Locator.Test"), 3);
}

}  // namespace
}  // namespace sf::test

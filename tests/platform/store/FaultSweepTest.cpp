// Every file call of a save failed in turn, with no space, an I/O error and a read-only
// disk: the last good progress always reads back whole, the failure is logged with its
// cause, and the game goes on (every value in memory, the next save succeeds).
#include <sys/stat.h>

#include <cstring>

#include "core/FaultyFiles.h"
#include "store/StoreFixtures.h"

namespace sf::test {
namespace {

using Map = std::map<std::string, int>;
namespace fs = std::filesystem;

const Map kOld = {{"Coins", 10}, {"Level", 1}};
const Map kNew = {{"Coins", 25}, {"Level", 2}};

Map Values(const ProgressStore& s) { return Map(s.All().begin(), s.All().end()); }

TEST_F(StoreTest, EveryFailedStepOfASaveKeepsTheLastGoodProgressWhole) {
  FaultyFiles faults;
  const auto prepare = [&] {
    TearDown();
    SetUp();
    SaveValues(path_, {{"Coins", 1}});  // so that the save keeps a backup
    SaveValues(path_, kOld);
  };
  prepare();
  const std::vector<FaultPoint> points = SweepPoints(faults, [&] {
    ProgressStore s(path_);
    s.Load();
    for (const auto& [k, v] : kNew) s.SetInt(k, v);
    ASSERT_TRUE(s.Save());
  });
  ASSERT_GE(points.size(), 3u * 7u) << "every step is reached";
  int failedSaves = 0;
  for (const FaultPoint& point : points) {
    SCOPED_TRACE(point.Describe());
    prepare();
    ProgressStore store(path_);
    ASSERT_EQ(store.Load(), ProgressStore::LoadOutcome::Loaded);
    for (const auto& [k, v] : kNew) store.SetInt(k, v);
    log::ClearHistory();
    faults.FailAt(point.step, point.index, point.error);
    const bool saved = store.Save();
    faults.Heal();
    ASSERT_TRUE(faults.Failed()) << "the fault point was reached";

    // What a restart now would find: the old progress or the new, whole.
    ProgressStore restart(path_);
    restart.Load();
    if (saved) {
      EXPECT_EQ(Values(restart), kNew);
    } else {
      ++failedSaves;
      EXPECT_TRUE(Values(restart) == kOld || Values(restart) == kNew) << AllLog();
      EXPECT_NE(LogLineWith({"could not save progress", path_, std::strerror(point.error)}), "") << AllLog();
    }
    EXPECT_TRUE(EntriesStartingWith("progress.json.tmp-").empty()) << "no temporary file is left";
    EXPECT_TRUE(EntriesStartingWith("progress.json.corrupt-").empty()) << "nothing was damaged";

    // The game goes on: every value is in memory and the next save makes them durable.
    EXPECT_EQ(Values(store), kNew);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ProgressStore::ReadFile(path_), kNew);
  }
  EXPECT_GT(failedSaves, 0);
}

TEST_F(StoreTest, AFolderInTheFilesPlaceFailsTheSaveWithItsCauseAndTheGameGoesOn) {
  SaveValues(path_, kOld);
  ProgressStore store(path_);
  store.Load();
  store.SetInt("Coins", 99);
  fs::remove(path_);
  fs::create_directory(path_);
  log::ClearHistory();
  EXPECT_FALSE(store.Save());
  EXPECT_NE(LogLineWith({"could not save progress", path_, "Is a directory"}), "") << AllLog();
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(store.TakeNotice(), "Progress could not be saved") << "the player is told";
  EXPECT_EQ(store.TakeNotice(), "Progress could not be saved") << "as long as it lasts";
  fs::remove(path_);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.TakeNotice(), "");
  EXPECT_EQ(ProgressStore::ReadFile(path_), (Map{{"Coins", 99}, {"Level", 1}}));
}

TEST_F(StoreTest, FilesTheStoreWritesAreReadableByTheirOwnerOnly) {
  SaveValues(path_, kOld);
  SaveValues(path_, kNew);
  for (const std::string& file : {path_, path_ + ".bak"}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

}  // namespace
}  // namespace sf::test

/*
 * Checks how the progress store loads when its main file is damaged, missing or holds values it
 * cannot use. The recovery fixture makes two real saves, which leave a good main file and a good
 * backup; a test then spoils one or both and calls Load on a new ProgressStore. Load either takes
 * the file, falls back to the backup or starts empty, and puts a rejected file under another name.
 * Most tests go on to Save, because a main file that is damaged or has lost keys must never take
 * the place of the good backup.
 */
#include <climits>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/store/StoreFormat.h"
#include "store/StoreFixtures.h"

namespace sf::test {
namespace {

using Outcome = ProgressStore::LoadOutcome;
using Map = std::map<std::string, int>;
namespace fs = std::filesystem;

const Map kOlder = {{"Level", 1}};
// Has a key the older state lacks, so the two cannot be confused and a mixture of them would show.
const Map kNewer = {{"Level", 2}, {"Coins", 30}};

/// A good main file (kNewer) and a good backup (kOlder), as two saves leave them.
class RecoveryTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The order matters: the second save turns the file written by the first into the backup. With
    // one save there would be no backup to recover from.
    SaveValues(path_, kOlder);
    SaveValues(path_, kNewer);
    ASSERT_EQ(ProgressStore::ReadFile(path_), (Map{{"Level", 2}, {"Coins", 30}}));
    ASSERT_EQ(ProgressStore::ReadFile(path_ + ".bak"), kOlder);
    good_ = ReadText(path_);
    // The two saves are preparation, so what they logged must not count in the tests.
    log::ClearHistory();
  }
  // Changes the first match only. A text that is not found fails the test, since the file would
  // otherwise stay good and the case would check nothing.
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  // The main file's text exactly as the store wrote it, from which the damaged versions are cut or
  // edited.
  std::string good_;
};

struct CorruptCase {
  const char* name;
  // Null for the folder case, which must therefore be told apart by the flag before this is
  // called.
  std::function<std::string(const std::string& good)> content;  // the damaged main file
  const char* reason;                                             // in the log line
  bool folder = false;                                            // a folder in its place
};

TEST_F(RecoveryTest, ADamagedFileIsMovedAsideAndTheBackupIsUsed) {
  auto checksumDigitFlipped = [](const std::string& good) {
    std::string text = good;
    // The prefix is 8 characters long, so adding 8 lands on the first digit of the checksum.
    const std::size_t digit = text.find("fnv1a64:") + 8;
    // A 0 becomes 1 and everything else becomes 0, so the digit always changes, whatever the
    // checksum is.
    text[digit] = text[digit] == '0' ? '1' : '0';
    return text;
  };
  const CorruptCase cases[] = {
      {"a value digit flipped, checksum stale", [](const std::string& g) { return Replace(g, "30", "31"); }, "checksum"},
      {"a key letter changed", [](const std::string& g) { return Replace(g, "Coins", "Coims"); }, "checksum"},
      {"a checksum digit flipped", checksumDigitFlipped, "checksum"},
      {"truncated half way", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "truncated"},
      {"truncated to one byte", [](const std::string&) { return std::string("{"); }, "truncated"},
      {"not JSON", [](const std::string&) { return std::string("Coins=30\n"); }, "not valid JSON"},
      {"wrong format version", [](const std::string& g) { return Replace(g, "\"format\": 1", "\"format\": 2"); },
       "format version 2"},
      {"empty file", [](const std::string&) { return std::string(); }, "is empty"},
      {"JSON but not an object", [](const std::string&) { return std::string("[1, 2, 3]"); }, "not a progress file"},
      {"no values", [](const std::string&) { return std::string(R"({"format": 1, "checksum": "fnv1a64:0"})"); },
       "no values"},
      {"binary noise", [](const std::string&) { return std::string("\x00\xff\x13\x37", 4); }, "not valid JSON"},
      // The JSON library throws a range error, not a parse error, for these.
      {"a number too large for a double", [](const std::string&) { return std::string("1e999\n"); },
       "not valid JSON"},
      {"a value too large for a double", [](const std::string& g) { return Replace(g, "30", "1e999"); },
       "not valid JSON"},
      // Printing the values for the checksum recurses once per level.
      {"nested 100,000 deep", [](const std::string&) { return std::string(100000, '[') + std::string(100000, ']'); },
       "nests deeper than"},
      {"values nested 100,000 deep",
       [](const std::string& g) {
         // The opening and closing brackets match, 100,000 of each, so the text is well-formed and
         // only its depth can be the reason for refusing it.
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
         return Replace(g, "30", deep + "1" + std::string(100000, '}'));
       },
       "nests deeper than"},
      {"a folder in place of the file", nullptr, "folder", true},
  };
  bool first = true;
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp for the first case. Later cases need a fresh pair
    // of files, because the round before ended by saving over the main file.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    std::string damaged;
    if (c.folder) {
      fs::remove(path_);
      fs::create_directory(path_);
      // A folder with something in it shows that it is moved as a whole and not emptied or
      // replaced.
      WriteText(path_ + "/inside", "kept");
    } else {
      damaged = c.content(good_);
      WriteText(path_, damaged);
    }

    ProgressStore store(path_);
    EXPECT_EQ(store.Load(), Outcome::FromBackup);
    EXPECT_EQ((Map(store.All().begin(), store.All().end())), kOlder);
    // The restored values are in memory and in the backup only, so the store must count as changed
    // although nobody has set a value.
    EXPECT_TRUE(store.HasUnsavedChanges()) << "the next save must write a good main file";

    // Load frees the name but does not write a new main file; that is left to the next Save.
    EXPECT_FALSE(fs::exists(path_));
    const std::vector<std::string> aside = EntriesStartingWith("progress.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "moved aside, never deleted";
    if (c.folder) {
      EXPECT_EQ(ReadText(dir_ + "/" + aside[0] + "/inside"), "kept");
    } else {
      // Compared with the very text that was written, which for the empty file is an empty string.
      EXPECT_EQ(ReadText(dir_ + "/" + aside[0]), damaged) << "moved aside unchanged";
    }
    const std::string line = LogLineWith({path_, c.reason, aside[0], "backup"});
    EXPECT_NE(line, "") << AllLog();
    EXPECT_EQ(store.TakeNotice(), "Save damaged: the backup was restored") << "the player is told";
    // Taking the notice about a restored backup also clears it, so the player reads it a single
    // time.
    EXPECT_EQ(store.TakeNotice(), "") << "once";

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ProgressStore::ReadFile(path_), kOlder);
    EXPECT_EQ(ProgressStore::ReadFile(path_ + ".bak"), kOlder) << "the good backup is kept";
  }
}

TEST_F(RecoveryTest, WithNoGoodBackupTheGameStartsEmptyAndKeepsBothFilesAside) {
  // No backup at all.
  fs::remove(path_ + ".bak");
  // The store in the block below moves this file aside, and its copy stays in the folder for the
  // count in the second half.
  WriteText(path_, "garbage");
  {
    ProgressStore store(path_);
    EXPECT_EQ(store.Load(), Outcome::StartedEmpty);
    EXPECT_TRUE(store.All().empty());
    EXPECT_NE(LogLineWith({path_, "not valid JSON", "no backup"}), "") << AllLog();
    EXPECT_EQ(EntriesStartingWith("progress.json.corrupt-").size(), 1u);
  }
  // A bad backup too: both are moved aside.
  log::ClearHistory();
  // Ten characters of the good file are an unfinished object, so the reason is truncated text,
  // while the backup fails for being empty. One log line has to name both files with their
  // reasons.
  WriteText(path_, good_.substr(0, 10));
  WriteText(path_ + ".bak", "");
  ProgressStore store(path_);
  EXPECT_EQ(store.Load(), Outcome::StartedEmpty);
  EXPECT_TRUE(store.All().empty());
  EXPECT_NE(LogLineWith({path_, "truncated", path_ + ".bak", "is empty", "starts empty"}), "") << AllLog();
  // Two, because the copy from the first half is still there. The backup's copies begin with
  // progress.json.bak and so are not counted here.
  EXPECT_EQ(EntriesStartingWith("progress.json.corrupt-").size(), 2u)
      << "a second bad file in the same second gets a name of its own";
  EXPECT_EQ(EntriesStartingWith("progress.json.bak.corrupt-").size(), 1u);
  EXPECT_FALSE(fs::exists(path_ + ".bak"));
}

TEST_F(RecoveryTest, AMissingFileWithAGoodBackupUsesTheBackup) {
  fs::remove(path_);
  ProgressStore store(path_);
  EXPECT_EQ(store.Load(), Outcome::FromBackup);
  EXPECT_EQ((Map(store.All().begin(), store.All().end())), kOlder);
  EXPECT_NE(LogLineWith({path_, "is missing", "backup"}), "") << AllLog();
  // There was no main file to move, so no copy may appear.
  EXPECT_TRUE(EntriesStartingWith("progress.json.corrupt-").empty());
}

TEST_F(RecoveryTest, AFileDamagedWhileTheGameRunsNeverPushesOutTheGoodBackup) {
  ProgressStore store(path_);
  ASSERT_EQ(store.Load(), Outcome::Loaded);
  // Cutting off the end spoils the file after Load has accepted it, so Save has to look at the
  // file on disk again before making it the backup.
  WriteText(path_, good_.substr(0, good_.size() - 3));
  store.SetInt("Coins", 31);
  ASSERT_TRUE(store.Save());
  // The values come from memory: Level 2 as loaded and Coins as set. The damaged file on disk adds
  // nothing and takes nothing away.
  EXPECT_EQ(ProgressStore::ReadFile(path_), (Map{{"Level", 2}, {"Coins", 31}}));
  EXPECT_EQ(ProgressStore::ReadFile(path_ + ".bak"), kOlder);
}

TEST_F(StoreTest, AValueThatIsNotA32BitIntegerDropsOnlyItsKey) {
  using nlohmann::json;
  // The limits of an int sit beside their nearest neighbours outside: 2147483647 is kept and
  // 2147483648 dropped, -2147483648 is kept and -2147483649 dropped. A 3.0 is dropped too, since
  // the form of the number counts and not just its value.
  json values = {
      {"good", 5},
      {"max", INT_MAX},
      {"min", INT_MIN},
      {"too big", 2147483648LL},
      {"too small", -2147483649LL},
      {"unsigned huge", 18446744073709551615ULL},
      {"past 64 bits", 1e30},
      {"fraction", 1.5},
      {"whole but written as a fraction", 3.0},
      {"text", "7"},
      {"flag", true},
      {"nothing", nullptr},
      {"list", json::array({1})},
      {"object", json::object({{"a", 1}})},
  };
  // The checksum is taken over the compact text of the values, while the file is written with
  // indentation, so the layout does not matter to it. It has to be right here, or Load would
  // reject the whole file before looking at single values.
  json file = {{"format", store::kFormatVersion}, {"checksum", store::Checksum(values.dump())}, {"values", values}};
  WriteText(path_, file.dump(2));

  ProgressStore store(path_);
  EXPECT_EQ(store.Load(), Outcome::Loaded);
  EXPECT_EQ((Map(store.All().begin(), store.All().end())), (Map{{"good", 5}, {"max", INT_MAX}, {"min", INT_MIN}}));
  for (const char* dropped : {"too big", "too small", "unsigned huge", "past 64 bits", "fraction",
                              "whole but written as a fraction", "text", "flag", "nothing", "list", "object"}) {
    EXPECT_NE(LogLineWith({path_, std::string("\"") + dropped + "\"", "dropped"}), "") << dropped << "\n" << AllLog();
  }
  // The loss is said once more as a whole, and the file is kept as it was.
  EXPECT_EQ(log::History().size(), 12u) << AllLog();
  const std::vector<std::string> kept = EntriesStartingWith("progress.json.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadText(dir_ + "/" + kept[0]), file.dump(2));
  EXPECT_NE(LogLineWith({path_, "had 11 values this game cannot use, now lost", kept[0]}), "") << AllLog();
  // Memory no longer matches the file, so the store counts as changed even though the outcome is
  // Loaded.
  EXPECT_TRUE(store.HasUnsavedChanges());

  // The rewrite leaves the dropped keys out, and a file that lost keys never becomes the backup.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ProgressStore::ReadFile(path_), (Map{{"good", 5}, {"max", INT_MAX}, {"min", INT_MIN}}));
  EXPECT_FALSE(std::filesystem::exists(path_ + ".bak"));
  EXPECT_EQ(ReadText(dir_ + "/" + kept[0]), file.dump(2)) << "the kept file is never written over";
}

// Keys the game gives a range (a balance from 0 up, a mark of 0 or 1) lose a value outside
// it as a value past 32 bits is lost; keys without one take any 32-bit value.
TEST_F(StoreTest, AKeyWithARangeDropsAValueOutsideIt) {
  using nlohmann::json;
  // Both ends belong to the range: League keeps 5 and drops 6. The ranges are set for the whole
  // process and not for one store, so they have to be in place before Load and taken away at the
  // end.
  store::SetKeyRange("Coins", 0, INT_MAX);
  store::SetKeyRange("League", 0, 5);
  store::SetKeyRange("DJ", 0, 1);
  struct Case {
    const char* key;
    json value;
    bool kept;
  };
  const Case cases[] = {
      {"Coins", 0, true},       {"Coins", INT_MAX, true}, {"Coins", -1, false},   {"Coins", INT_MIN, false},
      {"League", 5, true},      {"League", 6, false},     {"League", -1, false},  {"DJ", 1, true},
      {"DJ", 2, false},         {"Level", -7, true},      {"Level", INT_MIN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    // A fresh folder for each case, so that the count of one kept file below belongs to this case
    // alone.
    TearDown();
    SetUp();
    // The second key has no range and a good value, which shows that a bad neighbour does not take
    // it along.
    const json values = {{c.key, c.value}, {"Other", 3}};
    WriteText(path_, json({{"format", store::kFormatVersion}, {"checksum", store::Checksum(values.dump())},
                           {"values", values}})
                         .dump(2));
    ProgressStore store(path_);
    EXPECT_EQ(store.Load(), Outcome::Loaded);
    EXPECT_EQ(store.HasKey(c.key), c.kept) << AllLog();
    EXPECT_EQ(store.GetInt("Other"), 3);
    if (c.kept) {
      EXPECT_EQ(store.GetInt(c.key), c.value.get<int>());
      EXPECT_EQ(LogLineWith({"dropped"}), "") << AllLog();
    } else {
      EXPECT_NE(LogLineWith({path_, std::string("\"") + c.key + "\"", c.value.dump(), "outside", "dropped"}), "")
          << AllLog();
      EXPECT_EQ(EntriesStartingWith("progress.json.corrupt-").size(), 1u) << "the file is kept as it was";
    }
  }
  // Without this, later tests in the same process would lose values of these keys that fall
  // outside the ranges.
  store::ClearKeyRanges();
}

// A correctly checksummed file with one key of a bad value used to drop the key and then
// become the backup at the next save, pushing out the good one.
TEST_F(RecoveryTest, AFileThatLostAKeyNeverPushesOutTheGoodBackup) {
  using nlohmann::json;
  // 4294967296 is 2^32 and would turn into 0 if it were cut to 32 bits; the other value is a
  // string of digits, not a number.
  for (const json& bad : {json(4294967296LL), json("2000")}) {
    SCOPED_TRACE(bad.dump());
    TearDown();
    // Runs the fixture's own set-up, which brings back the good backup that the round before has
    // pushed out.
    SetUp();
    const json values = {{"Coins", bad}, {"Level", 2}};
    const json file = {{"format", store::kFormatVersion}, {"checksum", store::Checksum(values.dump())}, {"values", values}};
    WriteText(path_, file.dump(2));
    ProgressStore store(path_);
    EXPECT_EQ(store.Load(), Outcome::Loaded);
    EXPECT_EQ((Map(store.All().begin(), store.All().end())), (Map{{"Level", 2}}));
    EXPECT_NE(LogLineWith({path_, "\"Coins\"", "dropped"}), "") << AllLog();
    EXPECT_NE(LogLineWith({path_, "1 value this game cannot use, now lost", "progress.json.corrupt-"}), "") << AllLog();
    ASSERT_EQ(EntriesStartingWith("progress.json.corrupt-").size(), 1u);
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save());
    // The file this save replaced had lost Coins, so it was not made the backup and the older
    // state is still there.
    EXPECT_EQ(ProgressStore::ReadFile(path_ + ".bak"), kOlder) << "the good backup stays";
    ASSERT_TRUE(store.Save());
    store.SetInt("Level", 4);
    ASSERT_TRUE(store.Save());
    // The file with Level 3 was written whole by the store itself, so the save of Level 4 may turn
    // it into the backup.
    EXPECT_EQ(ProgressStore::ReadFile(path_ + ".bak"), (Map{{"Level", 3}})) << "good saves rotate as before";
  }
}

}  // namespace
}  // namespace sf::test

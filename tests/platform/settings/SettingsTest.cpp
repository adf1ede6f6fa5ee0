/*
 * Checks the settings store against real files: what it reads, what it refuses, what it writes and
 * whom it tells. Most tests use a fixture that hands them a path in a folder not yet there; they
 * put a file in that place, run Load on a Store, then compare Get, the log and the folder's
 * contents. A second Store on the same path plays the part of a restart. The log history is shared
 * by the whole process, so it is cleared before the steps whose lines matter. A few tests need no
 * folder and call the parser or the path choice directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"

namespace sf::settings {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, just as an empty file does, so a test that
// cares about the difference has to ask fs::exists as well.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the parent folders first, because the fixture starts without them. An existing file is cut
// to nothing and rewritten.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and a
  // Store may read the file straight afterwards.
  std::ofstream(path, std::ios::binary) << text;
}

// Looks for the text inside each line since the last ClearHistory, so a needle may be just a part
// of a message. Lines left over from an earlier case would match too, which is why loops over
// cases clear the history first.
bool Logged(const std::string& needle) {
  for (const std::string& line : log::History())
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

// A config folder of its own per test, removed afterwards.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    log::ClearHistory();
    // The process id keeps test programs running at the same time apart, and the test name keeps
    // the tests of one program apart.
    dir_ = fs::temp_directory_path() /
           ("snackfall-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left. The folder is not
    // made again here, so a test starts with neither file nor folder.
    fs::remove_all(dir_);
    path_ = dir_ / "snackfall" / "settings.json";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    log::SetQuiet(false);
  }
  // Sorted because a directory iterator gives no fixed order. It throws when the folder does not
  // exist, so call it only after something has been written.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_.parent_path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  // Lies two levels below the temporary folder, so a first write succeeds only if the store
  // creates the missing folders itself.
  fs::path path_;
};

TEST_F(SettingsFiles, RoundTripThroughTheFile) {
  Settings changed = Settings::Defaults();
  changed.musicVolume = 0.3f;
  changed.effectsVolume = 0.65f;
  changed.fullscreen = true;
  changed.keys["left"] = {"J"};
  changed.gamepad["jump"] = {"a", "b"};
  {
    // This store goes out of scope before the file is read back, so what follows rests on the disk
    // alone.
    Store store(path_);
    store.Load();
    ASSERT_TRUE(store.Set(changed));
  }
  // The float 0.3f widened to a double would print as 0.30000001192092896; the file must hold the
  // short form a person would type.
  EXPECT_NE(ReadFile(path_).find("\"musicVolume\": 0.3,"), std::string::npos) << ReadFile(path_);
  Store again(path_);
  again.Load();
  EXPECT_EQ(again.Get(), changed);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty history.
  EXPECT_TRUE(log::History().empty()) << log::History().front();
}

TEST_F(SettingsFiles, MissingFileGivesDefaultsAndIsWrittenOnlyOnChange) {
  Store store(path_);
  store.Load();
  EXPECT_EQ(store.Get(), Settings::Defaults());
  EXPECT_FALSE(fs::exists(path_));
  // The default is already 1.0. A call that changes nothing returns true without touching the
  // disk, so true does not mean that a file was written.
  EXPECT_TRUE(store.SetMusicVolume(1.0f));  // no change: nothing written
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_TRUE(store.SetMusicVolume(0.5f));
  EXPECT_TRUE(fs::exists(path_)) << "the folder is made when missing";
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"settings.json"}) << "no temporary file is left";
}

TEST_F(SettingsFiles, BrokenFileIsReportedKeptAsideAndReplacedByDefaults) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"musicVolume\": 0.5,", "not valid JSON"},
      {"", "not valid JSON"},
      {"[0.5, 0.5]", "expected an object, got array"},
      {R"({"version":1,"musicVolume":"loud"})", "musicVolume: expected a number from 0 to 1, got \"loud\""},
      {R"({"version":1,"fullscreen":1})", "fullscreen: expected true or false, got 1"},
      {R"({"version":1,"keys":{"left":["A",3]}})", "keys.left: expected names, got 3"},
      {R"({"version":1,"gamepad":["a"]})", "gamepad: expected an object"},
      {R"({"version":9})", "version: unsupported version 9"},
  };
  for (auto [text, problem] : cases) {
    log::ClearHistory();
    // Frees the name ending in .broken for each case. With an older one still there the store
    // would pick another name, and the checks below look for this one.
    fs::remove_all(dir_);
    WriteFile(path_, text);
    Store store(path_);
    store.Load();
    EXPECT_EQ(store.Get(), Settings::Defaults()) << text;
    // The closing bracket is left out on purpose, so each problem in the table needs to be only
    // the beginning of the logged reason. The next check picks the line up again from the bracket.
    EXPECT_TRUE(Logged(path_.string() + " is broken (" + problem))
        << text << "\nlogged: " << (log::History().empty() ? "nothing" : log::History().back());
    EXPECT_TRUE(Logged("); kept as " + path_.string() + ".broken, using the defaults"))
        << text << "\nlogged: " << (log::History().empty() ? "nothing" : log::History().back());
    EXPECT_EQ(ReadFile(path_.string() + ".broken"), text) << "the broken file is kept as it was";
    // Unlike a missing file, a broken one is replaced on disk during Load, without waiting for a
    // change.
    EXPECT_EQ(ReadFile(path_), ToJson(Settings::Defaults()));
  }
}

TEST_F(SettingsFiles, LenientReadingClampsAndFillsGaps) {
  // 1.5 and -2 are pulled to the nearer end of 0..1, the unknown theme is skipped, and the bare
  // string "H" is taken as a list of one name.
  WriteFile(path_, R"({"version":1,"musicVolume":1.5,"effectsVolume":-2,"theme":"dark",
                      "keys":{"left":"H","jump":["Space"]}})");
  Store store(path_);
  store.Load();
  const Settings& s = store.Get();
  EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.0f);
  EXPECT_EQ(s.keys.at("left"), std::vector<std::string>{"H"});
  EXPECT_EQ(s.keys.at("jump"), std::vector<std::string>{"Space"});
  EXPECT_EQ(s.keys.at("right"), Settings::Defaults().keys.at("right")) << "actions not in the file keep defaults";
  EXPECT_EQ(s.gamepad, Settings::Defaults().gamepad);
  EXPECT_TRUE(Logged("musicVolume: 1.5 is outside 0..1, using 1.0"));
  EXPECT_TRUE(Logged("theme: unknown setting, ignored"));
  // Faults of this kind end in warnings and leave the file usable, so nothing is moved aside.
  EXPECT_FALSE(fs::exists(path_.string() + ".broken"));
}

TEST_F(SettingsFiles, AFileFromBeforeAnActionCouldBeBoundKeepsThePlayersKeys) {
  // Written when only the directions and the pause were kept: left had J, which now
  // attacks by default, and the gamepad's X moved up.
  WriteFile(path_, R"({"version":1,"keys":{"left":["J"],"pause":["Escape"]},"gamepad":{"up":["x"]}})");
  Store store(path_);
  store.Load();
  const Settings& s = store.Get();
  EXPECT_EQ(s.keys.at("left"), std::vector<std::string>{"J"});
  // An action the file leaves out gets its default keys less those the file gives to another
  // action: here J is taken, and Return remains.
  EXPECT_EQ(s.keys.at("attack"), std::vector<std::string>{"Return"}) << "the default gives way to the player's J";
  // The action stays in the map with an empty list when its last button is taken, so at() still
  // finds it rather than throwing.
  EXPECT_EQ(s.gamepad.at("attack"), std::vector<std::string>{}) << "X moves up; the attack is on screen only";
  EXPECT_EQ(s.keys.at("jump"), Settings::Defaults().keys.at("jump"));

  // An action the file names keeps what the file says, even a clash (for the check).
  WriteFile(path_, R"({"version":1,"keys":{"left":["J"],"attack":["j"]}})");
  // Loading again on the same store starts over from the file. Names are kept as spelled, so the
  // lower-case j comes back as it was written.
  store.Load();
  EXPECT_EQ(store.Get().keys.at("attack"), std::vector<std::string>{"j"});
}

TEST_F(SettingsFiles, AFileTheCheckRefusesIsKeptAsideAndTheDefaultsUsed) {
  const std::string text = R"({"version":1,"musicVolume":0.5,"keys":{"jump":["D"]}})";
  WriteFile(path_, text);
  Store store(path_);
  std::vector<std::string> checked;
  // The check answers with an empty string to accept, or with the reason for refusing, which ends
  // up in the log line. It has to be set before Load, since Load is what calls it.
  store.SetCheck([&checked](const Settings& s) -> std::string {
    checked.push_back(s.keys.at("jump").front());
    return s.keys.at("jump").front() == "D" ? "keys.jump: D already moves right" : "";
  });
  store.Load();
  // One entry means one call: the defaults that replace the refused file are not sent through the
  // check.
  EXPECT_EQ(checked, std::vector<std::string>{"D"}) << "the check sees the file's settings";
  EXPECT_EQ(store.Get(), Settings::Defaults()) << "nothing of a refused file is used, its volume neither";
  EXPECT_TRUE(Logged(path_.string() + " is broken (keys.jump: D already moves right); kept as " + path_.string() +
                     ".broken, using the defaults"))
      << (log::History().empty() ? "nothing logged" : log::History().back());
  // A file the check refuses is treated like one that does not parse: moved aside byte for byte,
  // with the defaults written in its place.
  EXPECT_EQ(ReadFile(path_.string() + ".broken"), text);
  EXPECT_EQ(ReadFile(path_), ToJson(Settings::Defaults()));

  // A file it passes is read as always.
  WriteFile(path_, R"({"version":1,"keys":{"jump":["K"]}})");
  // K makes the check return an empty string, so the same store now takes the file's settings.
  store.Load();
  EXPECT_EQ(store.Get().keys.at("jump"), std::vector<std::string>{"K"});
}

// Volumes are clamped into 0..1 as a player expects of a slider, also past the float
// range; a volume that is no number at all, or a version that only narrows to 1, is refused.
TEST(SettingsText, NumbersOutOfRangeAreClampedOrRefused) {
  struct Case {
    const char* text;
    float music;          // when read
    const char* problem;  // part of the refusal or of the warning, "" for neither
  };
  // The largest float is about 3.4e38, so 1e39 has to be compared as a double before it is
  // narrowed; the warning shows the number as the file gave it. 1e-60 lies within 0..1 but is too
  // small for a float, so it becomes 0 without a warning.
  const Case cases[] = {
      {R"({"musicVolume": 0.25})", 0.25f, ""},
      {R"({"musicVolume": 1e39})", 1.0f, "musicVolume: 1e+39 is outside 0..1, using 1.0"},
      {R"({"musicVolume": -1e39})", 0.0f, "musicVolume: -1e+39 is outside 0..1, using 0.0"},
      {R"({"musicVolume": 1e300})", 1.0f, "outside 0..1"},
      {R"({"musicVolume": -0.0001})", 0.0f, "outside 0..1"},
      {R"({"musicVolume": 1e-60})", 0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Settings s;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(FromJson(c.text, s, error, warnings)) << error;
    EXPECT_FLOAT_EQ(s.musicVolume, c.music);
    EXPECT_TRUE(std::isfinite(s.musicVolume));
    if (*c.problem == '\0') {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      // Exactly one, so a file without a version or without the other settings must not add
      // warnings about them.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    }
  }
  // 4294967297 is 2^32 + 1 and would become 1, a supported version, if cut to 32 bits before the
  // comparison. 1e999 does not fit a double, and null is no number to clamp.
  for (const char* refused : {R"({"version": 4294967297})", R"({"effectsVolume": 1e999})", R"({"musicVolume": null})"}) {
    SCOPED_TRACE(refused);
    Settings s;
    // A value that is not the default, so that both a partial read and a reset to the defaults
    // would show.
    s.musicVolume = 0.5f;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(FromJson(refused, s, error, warnings));
    EXPECT_FALSE(error.empty());
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f) << "a refused file changes nothing";
  }
}

TEST_F(SettingsFiles, WritesReplaceTheFileRatherThanOverwriteIt) {
  Store store(path_);
  store.Load();
  ASSERT_TRUE(store.SetFullscreen(true));
  const std::string before = ReadFile(path_);
  struct stat old {};
  ASSERT_EQ(::stat(path_.c_str(), &old), 0);
  // Has to be opened before the second write: an open stream stays with the file it opened, even
  // after another file takes over the name.
  std::ifstream reader(path_, std::ios::binary);  // a reader that opened the old file
  ASSERT_TRUE(store.SetEffectsVolume(0.25f));
  struct stat now {};
  ASSERT_EQ(::stat(path_.c_str(), &now), 0);
  // Old and new file exist side by side until the rename, so they cannot share an inode number.
  // Writing in place would keep the number.
  EXPECT_NE(old.st_ino, now.st_ino) << "a new file is renamed into place";
  std::ostringstream seen;
  seen << reader.rdbuf();
  EXPECT_EQ(seen.str(), before) << "the old file stays whole for whoever has it open";
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFiles, FailedWriteKeepsTheChangeForTheRunAndSaysWhy) {
  // Load must leave this folder where it is, because the write below has to run into it.
  fs::create_directories(path_);  // a folder where the file should be: rename fails
  Store store(path_);
  store.Load();
  int told = 0;
  store.OnChanged([&](const Settings& s) {
    ++told;
    EXPECT_FLOAT_EQ(s.musicVolume, 0.1f);
  });
  // False reports only that the disk was not updated. The value in memory changes and the listener
  // is told all the same.
  EXPECT_FALSE(store.SetMusicVolume(0.1f));
  EXPECT_FLOAT_EQ(store.Get().musicVolume, 0.1f);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(Logged(path_.string() + ": cannot replace the file"));
  EXPECT_TRUE(fs::is_directory(path_));
  // The one name left is the folder itself, so the file that could not be renamed over it has been
  // cleaned up.
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"settings.json"}) << "the temporary file is removed";
}

TEST_F(SettingsFiles, ListenersHearRealChangesOnly) {
  Store store(path_);
  store.Load();
  std::vector<float> heard;
  store.OnChanged([&](const Settings& s) { heard.push_back(s.effectsVolume); });
  store.SetEffectsVolume(0.5f);
  store.SetEffectsVolume(0.5f);
  store.SetEffectsVolume(3.0f);  // clamped to 1
  store.SetEffectsVolume(1.0f);
  store.SetKeys("left", {"Left"});
  // The first 0.5 is a change and the second is not. 3.0 becomes 1.0, a change, so the 1.0 after
  // it is none. The last entry comes from SetKeys: listeners hear of a change to any setting, and
  // the volume is still 1.0 then.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 1.0f}));
}

TEST_F(SettingsFiles, ListenersStopWhenAskedAndBrokenVolumesChangeNothing) {
  Store store(path_);
  store.Load();
  std::vector<std::string> heard;
  // Declared before the first listener because that captures it by reference; it gets the real id
  // only when the second listener is added below.
  int second = 0;
  const int first = store.OnChanged([&](const Settings&) {
    heard.push_back("first");
    store.StopListening(second);  // from inside a listener: the later one is not told
  });
  second = store.OnChanged([&](const Settings&) { heard.push_back("second"); });
  store.SetMusicVolume(0.5f);
  // Listeners are called in the order they were added, and one removed during the round is skipped
  // in that same round.
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  store.StopListening(first);
  store.SetMusicVolume(0.6f);
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  // Infinity is refused rather than clamped as 3.0 is. The music volume of 0.6 shows the
  // difference, because a clamp would have made it 1.0.
  for (const float broken : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
    store.SetMusicVolume(broken);
    store.SetEffectsVolume(broken);
    EXPECT_FLOAT_EQ(store.Get().musicVolume, 0.6f);
    EXPECT_FLOAT_EQ(store.Get().effectsVolume, 1.0f);
  }
}

TEST(SettingsPath, ChoosesTheFirstFolderGiven) {
  struct Case {
    const char* override;
    const char* variable;
    const char* xdg;
    const char* home;
    const char* path;
  } cases[] = {
      {"/tmp/o", "/v", "/x", "/h", "/tmp/o/settings.json"},
      {"", "/v", "/x", "/h", "/v/settings.json"},
      {"", "", "/x", "/h", "/x/snackfall/settings.json"},
      {"", "", "relative/cfg", "/h", "/h/.config/snackfall/settings.json"},
      {"", "", "", "/home/p", "/home/p/.config/snackfall/settings.json"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseSettingsPath(c.override, c.variable, c.xdg, c.home), fs::path(c.path)) << c.path;
}

TEST(SettingsPath, StoreWithoutAFolderKeepsSettingsInMemory) {
  // There is no fixture here, so the test quiets the log itself and has to turn it back on at the
  // end.
  log::SetQuiet(true);
  log::ClearHistory();
  // The braces are needed: with round brackets this would declare a function named store instead
  // of an object.
  Store store{fs::path()};
  store.Load();
  // With no path there is no write that could fail, so the call succeeds and only the log says
  // that the change will not last.
  EXPECT_TRUE(store.SetFullscreen(true));
  EXPECT_TRUE(store.Get().fullscreen);
  EXPECT_TRUE(Logged("settings last this run only"));
  log::SetQuiet(false);
}

}  // namespace
}  // namespace sf::settings

namespace sf::settings {
namespace {

// DeepObject(2) gives {"version":1,"keys":{"a":{"a":1}}}. The text is built with a loop, so the
// helper itself does not recurse at great depth.
std::string DeepObject(int depth) {
  std::string text = "{\"version\":1,\"keys\":";
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(static_cast<std::size_t>(depth), '}');
  return text + "}";
}

// What would crash or hang the start: numbers past a double, nesting that printing
// values recurses through, and things in the file's place that are not files.
TEST_F(SettingsFiles, FilesThatCannotBeTrustedAreKeptAsideAndTheDefaultsUsed) {
  struct Case {
    const char* name;
    // Puts the thing under test at the given path. The folder has just been removed, so each
    // function has to make the parent folder, directly or through WriteFile.
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"a number too large for a double", [](const fs::path& p) { WriteFile(p, R"({"musicVolume": 1e999})"); },
       "not valid JSON"},
      {"a volume too large for a float", [](const fs::path& p) { WriteFile(p, R"({"musicVolume": 1e300})"); }, ""},
      {"nested 100,000 deep", [](const fs::path& p) { WriteFile(p, DeepObject(100000)); }, "not a settings file: it nests deeper than"},
      {"a list nested 100,000 deep",
       [](const fs::path& p) { WriteFile(p, std::string(100000, '[') + std::string(100000, ']')); },
       "not a settings file: it nests deeper than"},
      {"a pipe", [](const fs::path& p) { fs::create_directories(p.parent_path()); ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "cannot be read: it is not a regular file"},
      {"a link to the zero device",
       [](const fs::path& p) { fs::create_directories(p.parent_path()); fs::create_symlink("/dev/zero", p); },
       "cannot be read: it is not a regular file"},
      {"a file of 100 MB", [](const fs::path& p) {
         WriteFile(p, "");
         // Sets the length without writing the bytes: 100 << 20 is 104857600, all read back as
         // zeros. The store has to go by the size before it reads.
         fs::resize_file(p, 100u << 20);
       }, "cannot be read: it is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::ClearHistory();
    fs::remove_all(dir_);
    // Opening a pipe that has no writer blocks, and /dev/zero never ends, so the store must look
    // at the kind of file before opening it; otherwise Load would not return.
    c.make(path_);
    Store store(path_);
    store.Load();
    if (*c.problem == '\0') {
      // Clamped, not refused: a volume past the float range is simply the loudest.
      EXPECT_FLOAT_EQ(store.Get().musicVolume, 1.0f);
      EXPECT_TRUE(Logged("musicVolume: 1e+300 is outside 0..1, using 1.0"));
      continue;
    }
    EXPECT_EQ(store.Get(), Settings::Defaults());
    EXPECT_TRUE(Logged(path_.string() + " is broken (" + c.problem))
        << (log::History().empty() ? "nothing logged" : log::History().back());
    // symlink_status asks about the entry itself, so for the link it is the moved link that must
    // exist, not the device it points to.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path_.string() + ".broken"))) << "kept aside, never deleted";
    EXPECT_EQ(ReadFile(path_), ToJson(Settings::Defaults()));
  }
}

TEST_F(SettingsFiles, ABrokenFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  WriteFile(path_, "{broken");
  // Every name it could be moved to is taken by older broken files.
  WriteFile(path_.string() + ".broken", "older");
  // Together with the plain .broken name this fills 1000 names, the last ending in -1000, after
  // which the store gives up looking.
  for (int n = 2; n <= 1000; ++n) WriteFile(path_.string() + ".broken-" + std::to_string(n), "older");
  Store store(path_);
  store.Load();
  EXPECT_TRUE(Logged("could not be moved aside"));
  // The refusal outlasts Load: a later change is not allowed to overwrite the file either,
  // although the write itself would work.
  EXPECT_FALSE(store.SetMusicVolume(0.2f));
  EXPECT_FLOAT_EQ(store.Get().musicVolume, 0.2f) << "the change lasts the run";
  EXPECT_TRUE(Logged("is not written over; the change lasts this run only"));
  EXPECT_EQ(ReadFile(path_), "{broken") << "the only copy of what was there is kept";
}

}  // namespace
}  // namespace sf::settings

#include "core/FaultyFiles.h"

namespace sf::settings {
namespace {

// Every file call of a settings write failed in turn: the file holds the old settings
// or the new, whole; the failure is logged with its cause; the change lasts the run and
// the next write makes it durable.
TEST_F(SettingsFiles, EveryFailedStepOfAWriteKeepsTheLastGoodSettingsWhole) {
  using test::FaultyFiles;
  FaultyFiles faults;
  Settings older = Settings::Defaults();
  older.musicVolume = 0.25f;
  Settings newer = older;
  newer.musicVolume = 0.75f;
  newer.keys["left"] = {"J"};
  // Puts the older settings on disk through a healthy store. It must run while no fault is armed.
  const auto prepare = [&] {
    fs::remove_all(dir_);
    Store s(path_);
    s.Load();
    ASSERT_TRUE(s.Set(older));
  };
  prepare();
  const auto points = test::SweepPoints(faults, [&] {
    Store s(path_);
    s.Load();
    ASSERT_TRUE(s.Set(newer));
  });
  // A floor of 18 points, so that a sweep that finds next to nothing fails here instead of letting
  // the loop below pass without testing.
  ASSERT_GE(points.size(), 3u * 6u);
  for (const test::FaultPoint& point : points) {
    SCOPED_TRACE(point.Describe());
    // The round before ended with the newer settings on disk, so the older ones have to be put
    // back.
    prepare();
    Store store(path_);
    store.Load();
    log::ClearHistory();
    faults.FailAt(point.step, point.index, point.error);
    const bool written = store.Set(newer);
    // Healed before the restart below, so that its Load shows what is on disk and not another
    // injected failure.
    faults.Heal();
    ASSERT_TRUE(faults.Failed());
    Store restart(path_);
    restart.Load();
    if (written) {
      EXPECT_EQ(restart.Get(), newer);
    } else {
      // A failed Set may still leave the newer settings in place, when the step that failed comes
      // after the rename. A mixture of the two is what must not appear.
      EXPECT_TRUE(restart.Get() == older || restart.Get() == newer);
      EXPECT_TRUE(Logged(std::strerror(point.error))) << (log::History().empty() ? "" : log::History().back());
    }
    EXPECT_FALSE(Logged("is broken")) << "never a damaged file";
    EXPECT_EQ(store.Get(), newer) << "the change lasts the run";
    // Equal settings are normally not written again. After a failure the store has to remember
    // that the disk is behind, or this call would return true with the old file still there.
    ASSERT_TRUE(store.Set(newer)) << "the same settings again are written after a failure";
    Store after(path_);
    after.Load();
    EXPECT_EQ(after.Get(), newer);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"settings.json"}) << "no temporary file is left";
  }
}

TEST_F(SettingsFiles, TheFileIsReadableByItsOwnerOnly) {
  Store store(path_);
  store.Load();
  ASSERT_TRUE(store.SetFullscreen(true));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, here read and write for the
  // owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace sf::settings

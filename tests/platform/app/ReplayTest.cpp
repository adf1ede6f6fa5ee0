// The state hash, the recording reader and the program's --record, --replay and
// --monkey runs on the shipped game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Replay.h"
#include "platform/app/StateHash.h"
#include "platform/core/EngineWorld.h"
#include "platform/core/Flags.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/settings/SettingsStore.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiRect.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// The index found here is also a part's place in a recorded hash line, which the tampering test
// relies on to find the digit to change. An unknown name gives kParts, one past the last valid
// index.
std::size_t Part(std::string_view name) {
  for (std::size_t i = 0; i < app::StateHash::kParts; ++i)
    if (app::StateHash::kPartNames[i] == name) return i;
  return app::StateHash::kParts;
}

/// Two objects, one with a body, after a frame.
void Build(EngineWorld& world) {
  physics::Install(world);
  GameObject& a = world.CreateObject("A");
  a.GetTransform().SetPosition(Vec2{1.0f, 2.0f});
  a.AddComponent<physics::Rigidbody2D>();
  world.CreateObject("B").SetTag("Food");
  world.Find("B")->AddComponent<UiRect>();
  world.Frame(1.0f / 60.0f);
}

// Two worlds are built from the same seed to show that equal states hash equally. Each case then
// builds a new world, hashes it, makes one change and hashes it again, so that change is all that
// lies between the two hashes.
TEST(StateHashTest, EachChangeShowsInItsOwnPart) {
  ui::RegisterComponents();
  random::Seed(5);
  EngineWorld reference;
  Build(reference);
  const app::StateHash before = app::HashState(reference);
  // The random generator is shared by both worlds and is itself part of the hash. It goes back to
  // the same seed before the second build, so that anything drawn during the first cannot make the
  // two differ.
  random::Seed(5);
  EngineWorld same;
  Build(same);
  EXPECT_EQ(app::HashState(same), before) << "two worlds built alike hash alike";

  struct Case {
    const char* what;
    std::function<void(EngineWorld&)> change;
    // The full text Differences must return: the names of the changed parts, joined with a comma
    // and a space. The first name is also the one FirstDifference must point to.
    const char* part;
  };
  // Static because the registry is given its address and outlives this test. The flag case writes
  // to the variable directly, and the hash has to see the new value through the registry.
  static bool flag = false;
  FlagRegistry::Instance().Register("StateHashTest.Flag", &flag);
  // The changes are kept small, down to a move of a millionth of a unit, to show that the hash
  // does not round. B has no body, so moving it touches no velocity. A new object brings its own
  // transform, which is why that case names two parts.
  const std::vector<Case> cases = {
      {"a move", [](EngineWorld& w) { w.Find("B")->GetTransform().SetPosition(Vec2{0.0f, 1e-6f}); }, "transforms"},
      {"a push", [](EngineWorld& w) { w.Find("A")->GetComponent<physics::Rigidbody2D>()->SetVelocity({0.5f, 0.0f}); }, "velocities"},
      {"a new object", [](EngineWorld& w) { w.CreateObject("C"); }, "objects, transforms"},
      {"a rename", [](EngineWorld& w) { w.Find("B")->SetName("b"); }, "objects"},
      {"a field", [](EngineWorld& w) { w.Find("B")->GetComponent<UiRect>()->order = 3; }, "fields"},
      {"a stored value", [](EngineWorld&) { store::Get().SetInt("StateHashTest", 1); }, "store"},
      {"a flag", [](EngineWorld&) { flag = true; }, "flags"},
      {"a draw", [](EngineWorld&) { (void)random::Range(0, 10); }, "random"},
      {"a time scale", [](EngineWorld& w) { w.Time().timeScale = 0.5f; }, "time"},
  };
  for (const Case& c : cases) {
    // The generator, the flag and the store live outside the world, so a new EngineWorld does not
    // clear what an earlier case did to them.
    random::Seed(5);
    flag = false;
    // Writing 0 first makes the key exist before the starting hash, so the store case changes a
    // value from 0 to 1 and does not add a key.
    store::Get().SetInt("StateHashTest", 0);
    EngineWorld world;
    Build(world);
    const app::StateHash start = app::HashState(world);
    c.change(world);
    const app::StateHash after = app::HashState(world);
    EXPECT_NE(after.total, start.total) << c.what;
    EXPECT_EQ(after.Differences(start), c.part) << c.what;
    // Cuts the expected text at its first comma: "objects, transforms" has it at 7 and gives
    // "objects". Without a comma, find returns npos and substr keeps the whole name.
    EXPECT_EQ(after.FirstDifference(start), Part(std::string_view(c.part).substr(0, std::string_view(c.part).find(',')))) << c.what;
  }
  // The variable stays registered after the test, so the last value set by a case must not stay in
  // it.
  flag = false;
}

// Gives each test a scratch directory. The process id in its name keeps test programs running at
// the same time out of each other's files.
class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sf-recording-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  // This runs after a skipped SetUp too. dir_ is then still an empty path and there is nothing to
  // remove.
  void TearDown() override { fs::remove_all(dir_); }
  // Each call overwrites the same r.rec, so error messages can be compared with a fixed name. The
  // temporary stream closes at the end of its statement, so the text is on disk before the path is
  // returned.
  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "r.rec";
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir_;
};

// Builds the hash words of an "h" or "end" line: the total and then one per part, hence the <= in
// the loop. Each word is a space and 16 hex digits. Taking i % 10 adds exactly one digit, so the
// width holds even with more than ten parts.
std::string Hashes() {
  std::string text;
  for (std::size_t i = 0; i <= app::StateHash::kParts; ++i) text += " 00000000000000a" + std::to_string(i % 10);
  return text;
}

// Writes a run of three frames with the recorder and reads it back. What arrives between two
// frames must come out with the later one, since that is the frame that would have handled it.
TEST_F(RecordingFileTest, ReadsWhatTheRecorderWrites) {
  const std::string path = (dir_ / "w.rec").string();
  std::string error;
  {
    app::Recorder recorder;
    ASSERT_TRUE(recorder.Open(path, error)) << error;
    app::RecordingStart start;
    start.seed = 42;
    start.scene = "Arcade 1";
    // The key holds a space and a percent sign, and the settings below hold line breaks. Such
    // characters would break a format of lines and words if they were written as they are.
    start.store = {{"Coins", 12}, {"odd key%", -3}};
    start.settingsJson = "{\n  \"fullscreen\": false\n}\n";
    recorder.Begin(start);
    SDL_Event key;
    // SDL_Event is a union, so it is cleared before the few fields that matter are set.
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    EngineWorld world;
    recorder.BeforeFrame(1.0f / 60.0f);
    recorder.AfterFrame(world);
    // Frame one has ended, so this key belongs to the second frame, r.frames[1], and so does the
    // scene jump below.
    recorder.Event(key);
    recorder.Event(quit);  // not an input: left out
    recorder.SceneJump("Menu");
    recorder.BeforeFrame(0.05f);
    recorder.AfterFrame(world);
    recorder.BeforeFrame(0.05f);
    recorder.AfterFrame(world);
    recorder.Event(key);  // after the last frame: not part of the run
    ASSERT_TRUE(recorder.Finish(world));
  }
  app::Recording r;
  ASSERT_TRUE(app::ReadRecording(path, r, error)) << error;
  EXPECT_EQ(r.start.seed, 42u);
  EXPECT_EQ(r.start.scene, "Arcade 1");
  EXPECT_EQ(r.start.store.at("odd key%"), -3);
  EXPECT_EQ(r.start.settingsJson, "{\n  \"fullscreen\": false\n}\n");
  ASSERT_EQ(r.frames.size(), 3u);
  EXPECT_TRUE(r.frames[0].events.empty());
  ASSERT_EQ(r.frames[1].events.size(), 1u);
  EXPECT_EQ(r.frames[1].events[0].key.keysym.sym, SDLK_SPACE);
  EXPECT_EQ(r.frames[1].sceneJump, "Menu");
  EXPECT_FLOAT_EQ(r.frames[0].seconds, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(r.frames[2].seconds, 0.05f) << "a frame length carries on";
  EXPECT_TRUE(r.frames[2].events.empty());
  // Both hashes may be absent, and the next line dereferences them, so this has to be an ASSERT.
  // They must be equal because nothing touched the world between the last AfterFrame and Finish.
  ASSERT_TRUE(r.frames[2].hash && r.finalHash);
  EXPECT_EQ(*r.frames[2].hash, *r.finalHash);
}

// A recording's settings are those of the run it plays again; ones no run could have
// had (bindings that cannot be played) are refused with the reason, nothing applied.
TEST(RecordingSettings, PlayableOnesAreAppliedOthersRefusedWithTheReason) {
  settings::Store store{fs::path()};
  app::RecordingStart start;
  start.settingsJson = R"({"version":1,"musicVolume":0.5,"keys":{"jump":["K"]}})";
  std::string error;
  ASSERT_TRUE(app::ApplyStartSettings(start, store, error)) << error;
  EXPECT_EQ(store.Get().keys.at("jump"), std::vector<std::string>{"K"});
  EXPECT_FLOAT_EQ(store.Get().musicVolume, 0.5f);

  // A copy taken before the refused call. The volume of 0.2 in the next settings is fine by
  // itself, so comparing everything at the end shows that the valid part was not applied either.
  const settings::Settings before = store.Get();
  start.settingsJson = R"({"version":1,"musicVolume":0.2,"keys":{"attack":["K"],"jump":["K"]}})";
  EXPECT_FALSE(app::ApplyStartSettings(start, store, error));
  EXPECT_EQ(error, "the recording's settings: keys.attack: K already jumps");
  EXPECT_EQ(store.Get(), before);
}

TEST_F(RecordingFileTest, ABrokenFileIsNamedWithItsLine) {
  const std::string head = "snackfall-recording 1\nseed 1\nscene Menu\nbegin\n";
  const std::string end = "end 2" + Hashes() + "\n";
  struct Case {
    std::string text;
    std::string where;  ///< "r.rec:LINE:"
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", "r.rec:", "empty"},
      {"not a recording\n", "r.rec:1:", "not a snackfall recording"},
      {"snackfall-recording 1\nseed -4\n", "r.rec:2:", "'seed' needs a whole number"},
      {"snackfall-recording 1\nscene Menu\nbegin\n", "r.rec:3:", "before the 'seed'"},
      {"snackfall-recording 1\nseed 1\nscene Menu\nstore Coins 4294967296\nbegin\n" + end, "r.rec:4:", "32-bit"},
      {"snackfall-recording 1\nseed 1\nscene Me%ZZnu\n", "r.rec:3:", "%-escape"},
      {head + "h 1 00ff\n" + end, "r.rec:5:", "hex hashes"},
      {head + "e 1 abcd\n" + end, "r.rec:5:", "hex digits"},
      {head + "d 1 7fc00000\n" + end, "r.rec:5:", "out of range"},
      {head + "h 2" + Hashes() + "\nh 1" + Hashes() + "\n" + end, "r.rec:6:", "comes after frame 2"},
      {head + "h 99999999999" + Hashes() + "\n", "r.rec:5:", "bad frame number"},
      {head + "x 1\n", "r.rec:5:", "unknown or malformed line"},
      {head + "h 1" + Hashes() + "\n", "r.rec:5:", "ends before its 'end' line"},
      {head + end + "h 3" + Hashes() + "\n", "r.rec:6:", "after the 'end'"},
  };
  for (const Case& c : cases) {
    app::Recording r;
    std::string error;
    EXPECT_FALSE(app::ReadRecording(Write(c.text), r, error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  app::Recording r;
  std::string error;
  EXPECT_FALSE(app::ReadRecording((dir_ / "missing.rec").string(), r, error));
  EXPECT_NE(error.find("missing.rec: no such file"), std::string::npos) << error;
  // The directory itself exists, so this reaches a different refusal from the missing file above.
  EXPECT_FALSE(app::ReadRecording(dir_.string(), r, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// ---- The program ---------------------------------------------------------------------

struct Outcome {
  // Stays -1 when the pipe cannot be made, and is also what a program ended by a signal gets, so
  // neither can pass for an exit code.
  int code = -1;
  std::string out;
};

// Runs the built game as a child process and returns its exit code with everything it printed.
// Standard output and standard error share one pipe, so a test can look for a message without
// knowing which stream carried it.
Outcome RunProgram(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    // execv takes pointers to writable characters, while args is const. The argv entries point
    // into these copies and into program, so both must stay alive and unchanged until the call.
    std::vector<std::string> copies = args;
    std::string program = SNACKFALL_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves at once, without running the exit handlers or
    // flushing the buffers that the child inherited from the test program.
    _exit(127);
  }
  // The parent must close its own write end, or the read loop below would never see the end of the
  // output.
  close(fds[1]);
  Outcome outcome;
  char buffer[4096];
  // The output is drained before waitpid. The other way round, a child that filled the pipe would
  // block on writing while the parent waited for it to exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) outcome.out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// A file that cannot be opened gives an empty string. The stream buffer iterators keep spaces and
// line breaks, which the searches for whole lines depend on.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The recording's hash lines only.
std::string HashLines(const fs::path& path) {
  std::istringstream in(Read(path));
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind("h ", 0) == 0 || line.rfind("end ", 0) == 0) out += line + "\n";
  return out;
}

class ReplayProgramTest : public RecordingFileTest {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before the base class makes the directory, and the test body does not
    // run.
    if (!fs::exists(SNACKFALL_BINARY)) GTEST_SKIP() << "snackfall is not built";
    RecordingFileTest::SetUp();
  }
  std::string Data(const std::string& name) const { return (dir_ / name).string(); }
};

TEST_F(ReplayProgramTest, TheAutopilotsLevelReplaysHashForHashAndOneSeedRepeats) {
  const fs::path a = dir_ / "a.rec", b = dir_ / "b.rec";
  // Both runs share the seed and every other option, but each has its own data directory, named
  // after its recording, so the second does not start from what the first saved.
  for (const fs::path& rec : {a, b}) {
    const Outcome run = RunProgram({"--headless", "--autopilot", "--scene", "Arcade1", "--seconds", "40", "--seed", "11",
                                    "--data-dir", Data(rec.stem().string()), "--record", rec.string()});
    ASSERT_EQ(run.code, 0) << run.out;
  }
  const std::string hashes = HashLines(a);
  EXPECT_GT(std::count(hashes.begin(), hashes.end(), '\n'), 500) << "a hash for every frame";
  EXPECT_EQ(HashLines(b), hashes) << "two runs under one seed";

  const Outcome replay = RunProgram({"--replay", a.string(), "--hash-every", "300"});
  EXPECT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find("replay: 0 divergences"), std::string::npos) << replay.out;
  EXPECT_NE(replay.out.find("frame 600 hash "), std::string::npos) << replay.out;
  const std::string end = hashes.substr(hashes.rfind("end "));
  // Position 4 is just past "end ", so the search finds the space after the frame number. In "end
  // 600 " that space is at 7 and the total hash starts at 8, 16 digits long.
  const std::string finalHash = end.substr(end.find(' ', 4) + 1, 16);
  EXPECT_NE(replay.out.find("final hash " + finalHash), std::string::npos) << replay.out;
}

// The novice's own dice are seeded from the run's seed: its recording says how it
// played, and the replay plays the same way.
TEST_F(ReplayProgramTest, TheNoviceAutopilotReplaysAsItPlayed) {
  const fs::path rec = dir_ / "n.rec";
  const Outcome run = RunProgram({"--headless", "--autopilot", "novice", "--scene", "Arcade1", "--seconds", "30", "--seed",
                                  "5", "--data-dir", Data("n"), "--record", rec.string()});
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(Read(rec).find("\nautopilot quits novice\n"), std::string::npos);
  // No autopilot option is given here, so the replay has only the recording to tell it how to
  // play.
  const Outcome replay = RunProgram({"--replay", rec.string()});
  EXPECT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find("replay: 0 divergences"), std::string::npos) << replay.out;
}

// Replays one monkey recording unchanged, then three edited copies of it. The clean replay comes
// first, so a later divergence can be put down to the edit. Exit code 1 means the run parted from
// its recording, 2 that the recording could not be read.
TEST_F(ReplayProgramTest, ATamperedRecordingSaysWhereItParts) {
  const fs::path rec = dir_ / "m.rec";
  const Outcome run = RunProgram({"--headless", "--monkey", "--seconds", "20", "--seed", "4", "--data-dir", Data("m"),
                                  "--record", rec.string()});
  ASSERT_EQ(run.code, 0) << run.out;
  const Outcome clean = RunProgram({"--replay", rec.string()});
  ASSERT_EQ(clean.code, 0) << clean.out;
  EXPECT_NE(clean.out.find("replay: 0 divergences"), std::string::npos) << clean.out;

  // The kept hash of frame 300 with its "random" part changed.
  std::string text = Read(rec);
  const std::size_t at = text.find("\nh 300 ");
  ASSERT_NE(at, std::string::npos);
  // Each hash takes 17 characters, a space and 16 digits, and the 1 steps over the total in front
  // of the parts. A part with index 2 would start 51 characters after the "\nh 300 " prefix.
  const std::size_t randomPart = at + std::string("\nh 300 ").size() + 17 * (1 + Part("random"));
  // Picks a digit that is sure to differ from the one there. The total is left alone, and the
  // report must still name the part.
  text[randomPart] = text[randomPart] == '0' ? '1' : '0';
  std::ofstream(dir_ / "tampered.rec") << text;
  const Outcome tampered = RunProgram({"--replay", (dir_ / "tampered.rec").string()});
  EXPECT_EQ(tampered.code, 1) << tampered.out;
  EXPECT_NE(tampered.out.find("diverges at frame 300 in random"), std::string::npos) << tampered.out;

  // Another seed: the game draws differently from the first frame that draws.
  text = Read(rec);
  const std::size_t seed = text.find("\nseed 4\n");
  ASSERT_NE(seed, std::string::npos);
  // The 8 is the length of the matched text, counting both line breaks.
  text.replace(seed, 8, "\nseed 5\n");
  std::ofstream(dir_ / "reseeded.rec") << text;
  const Outcome reseeded = RunProgram({"--replay", (dir_ / "reseeded.rec").string()});
  EXPECT_EQ(reseeded.code, 1) << reseeded.out;
  EXPECT_NE(reseeded.out.find("diverges at frame "), std::string::npos) << reseeded.out;
  EXPECT_NE(reseeded.out.find(" in random"), std::string::npos) << reseeded.out;

  // A broken line: exit 2 with the file and the line.
  text = Read(rec);
  // "\nbegin\n" is 7 characters long, so the bad line becomes the first one after the header.
  text.insert(text.find("\nbegin\n") + 7, "h one\n");
  std::ofstream(dir_ / "broken.rec") << text;
  const Outcome broken = RunProgram({"--replay", (dir_ / "broken.rec").string()});
  EXPECT_EQ(broken.code, 2) << broken.out;
  EXPECT_NE(broken.out.find("broken.rec:"), std::string::npos) << broken.out;
}

// A recording already holds its seed and its scene, so options that set them clash with --replay.
// The monkey is refused without --headless and together with the autopilot, and --hash-every is
// refused outside a replay. Each of these must end with exit code 2.
TEST_F(ReplayProgramTest, FlagsThatDoNotGoWithAReplayOrTheMonkey) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--replay", "x.rec", "--seed", "3"},
           {"--replay", "x.rec", "--scene", "Menu"},
           {"--replay", "x.rec", "--headless"},
           {"--monkey"},
           {"--headless", "--monkey", "--autopilot"},
           {"--headless", "--hash-every", "5"},
           {"--scenario", "x.scenario", "--record", "x.rec"}}) {
    const Outcome o = RunProgram(args);
    EXPECT_EQ(o.code, 2) << args[0] << " " << args[1] << ": " << o.out;
  }
}

}  // namespace
}  // namespace sf

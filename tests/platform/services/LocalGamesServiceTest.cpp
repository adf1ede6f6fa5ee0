/*
 * Exercises a games service that keeps achievements and scores in one file under the test's data
 * directory. Requests go in through helpers that expect the answer on the next pump, not inside
 * the call. A second service built on the same path plays the part of a restart, so what it knows
 * was read from disk. Reports succeed after Activate and then a sign-in, in that order, while
 * stored results can be read without either. Damaged files are put in place before a service is
 * built, because building it loads the file and moves a bad one aside. The last test makes file
 * operations fail during a save and checks what a restart would find.
 */
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "platform/services/LocalGamesService.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"
#include "services/ServicesFixtures.h"

namespace sf::test {
namespace {

// Services made here share the fixture's config and file path, so a later instance learns of
// earlier results through the file and not from memory.
class LocalGames : public ServicesTest {
 protected:
  std::filesystem::path File() const { return dataDir / LocalGamesService::kFileName; }
  // Building a service reads the file at once, so a test that needs particular contents must write
  // them before calling this.
  std::unique_ptr<LocalGamesService> Make() { return std::make_unique<LocalGamesService>(world, config, File()); }

  // Runs `call` with a callback and returns its answer, checking that it came on the
  // next pump and not inside the call.
  template <class Call>
  bool Answer(LocalGamesService& games, Call call) {
    // The optional keeps "no answer yet" apart from an answer of false, which a plain bool could
    // not do.
    std::optional<bool> answer;
    // The callback writes to a local by reference, so it has to run before this function returns;
    // the pump below is what delivers it.
    call(games, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    games.Pump();
    EXPECT_TRUE(answer.has_value()) << "not answered on the next pump";
    // A missing answer is returned as false, so the test records its failure and goes on instead
    // of reading an empty optional.
    return answer.value_or(false);
  }

  // The default of 100 percent is a full unlock; a smaller value stores progress without
  // unlocking. The lambda takes `auto done` because the callback Answer passes in is a closure
  // with no type name.
  bool Report(LocalGamesService& g, const std::string& id, double percent = 100.0) {
    return Answer(g, [&](LocalGamesService& s, auto done) { s.ReportProgress(id, percent, done); });
  }
  // Posts to the configured leaderboard, so a test that needs a wrong identifier has to call
  // ReportScore through Answer itself.
  bool Score(LocalGamesService& g, std::int64_t score) {
    return Answer(g, [&](LocalGamesService& s, auto done) { s.ReportScore(score, config.leaderboard.id, done); });
  }
  bool SignIn(LocalGamesService& g) {
    return Answer(g, [](LocalGamesService& s, auto done) { s.Authenticate(done); });
  }

  // A missing object or label gives a text naming the path, so the comparison fails with a useful
  // message instead of dereferencing null.
  std::string LabelText(GameObject& root, const std::string& path) {
    GameObject* o = root.FindChild(path);
    Label* label = o ? o->GetComponent<Label>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }
};

// Takes one instance through its states: not activated, activated, signed in and signed out. The
// calls refused for their state use valid identifiers, and the wrong identifiers are tried while
// signed in, so each refusal has one cause.
TEST_F(LocalGames, ReportsFailUntilSignedInAndForUnknownIdentifiers) {
  auto games = Make();
  const std::string id = config.achievements[1].id;
  EXPECT_FALSE(SignIn(*games)) << "signed in before Activate";
  games->Activate();
  EXPECT_FALSE(Report(*games, id));
  EXPECT_FALSE(Score(*games, 4));
  EXPECT_TRUE(SignIn(*games));
  EXPECT_FALSE(Report(*games, "CgkIunknownEAIQAQ1")) << "unknown identifier";
  EXPECT_FALSE(Report(*games, config.achievements[1].field)) << "a field name is not an identifier";
  EXPECT_FALSE(Answer(*games, [&](LocalGamesService& s, auto done) { s.ReportScore(4, id, done); }))
      << "an achievement is not a leaderboard";
  EXPECT_TRUE(Report(*games, id));
  EXPECT_TRUE(games->IsUnlocked(id));
  games->SignOut();
  // Uses an achievement not reported before. Index 1 is already unlocked, so it could not show
  // whether a report refused after sign-out still left a mark.
  EXPECT_FALSE(Report(*games, config.achievements[2].id));
  EXPECT_FALSE(games->IsUnlocked(config.achievements[2].id));
}

TEST_F(LocalGames, AchievementsAndScoresPersistAcrossInstances) {
  {
    // The inner scope destroys this instance before the next one is built, so nothing but the file
    // carries over.
    auto games = Make();
    games->Activate();
    ASSERT_TRUE(SignIn(*games));
    EXPECT_TRUE(Report(*games, config.achievements[1].id));
    EXPECT_TRUE(Report(*games, config.achievements[4].id, 50.0));
    // The highest score is in the middle: after 5, 12 and 7 the best is 12, the latest is 7 and
    // the post count is 3, so a mix-up of first, best and latest would show.
    EXPECT_TRUE(Score(*games, 5));
    EXPECT_TRUE(Score(*games, 12));
    EXPECT_TRUE(Score(*games, 7));
  }
  // A temporary file that a save forgot to rename or remove would turn up here as a second name.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir))
    EXPECT_EQ(entry.path().filename(), LocalGamesService::kFileName) << "left behind: " << entry.path();

  // This instance is neither activated nor signed in, so the checks below also show that stored
  // results can be read without a session.
  auto again = Make();
  EXPECT_TRUE(again->IsUnlocked(config.achievements[1].id));
  EXPECT_FALSE(again->IsUnlocked(config.achievements[4].id)) << "half progress is not an unlock";
  EXPECT_FALSE(again->IsUnlocked(config.achievements[0].id));
  const LocalGamesService::Score s = again->ScoreOf(config.leaderboard.id);
  EXPECT_EQ(s.best, 12);
  EXPECT_EQ(s.latest, 7);
  EXPECT_EQ(s.posted, 3);
}

TEST_F(LocalGames, ABrokenFileIsMovedAsideAndLogged) {
  // Wrong in five different ways: not JSON, a version other than 1, an array where an object
  // belongs, a text as the percent, and a fraction as a score.
  const std::string cases[] = {
      "{ not json",
      R"({"version": 9, "achievements": {}, "scores": {}})",
      R"({"version": 1, "achievements": [], "scores": {}})",
      R"({"version": 1, "achievements": {"CgkIs7nF4KgZEAIQAQ": {"percent": "all", "unlocked": true}}, "scores": {}})",
      R"({"version": 1, "achievements": {}, "scores": {"CgkIs7nF4KgZEAIQCA": {"best": 1.5, "latest": 1, "posted": 1}}})",
  };
  for (const std::string& broken : cases) {
    // Starting from an empty directory matters: a ".broken" file left by the case before would
    // push this one to ".broken-2", and the comparison below would read the older text.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The path is the same in each case, so a log line from an earlier case would satisfy the
    // check below.
    log::ClearHistory();
    WriteText(File(), broken);

    auto games = Make();
    EXPECT_FALSE(std::filesystem::exists(File())) << broken;
    EXPECT_EQ(ReadText(File().string() + ".broken"), broken) << "the broken file must be kept as it was";
    EXPECT_TRUE(Logged(File().string() + " is broken")) << broken;
    EXPECT_FALSE(games->IsUnlocked(config.achievements[0].id)) << broken;

    games->Activate();
    ASSERT_TRUE(SignIn(*games));
    EXPECT_TRUE(Report(*games, config.achievements[0].id)) << broken;
    // A new instance has to read the unlock from disk, which proves the report wrote a valid file
    // where the broken one had been.
    EXPECT_TRUE(Make()->IsUnlocked(config.achievements[0].id)) << "a fresh file is written after a broken one";
  }
}

// What crashed or hung a start: a number past a double, nesting that printing a value
// recurses through, and things in the file's place that are not files.
TEST_F(LocalGames, AFileThatCannotBeTrustedIsMovedAsideLikeABrokenOne) {
  // Builds 100,000 nested objects around the number 1 with as many closing braces. The text is
  // balanced, so its depth is the fault, not its syntax.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100000, '}');
  // `make` puts something at the results path and `problem` is the fragment the log must hold
  // afterwards. A std::function is needed because some of the lambdas capture `deep`, which rules
  // out a plain function pointer.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"a number too large for a double",
       [](const auto& p) { WriteText(p, R"({"version": 1, "achievements": {}, "scores": {"x": {"best": 1e999}}})"); },
       "not valid JSON"},
      {"a version nested 100,000 deep",
       [&](const auto& p) { WriteText(p, "{\"version\": " + deep + ", \"achievements\": {}, \"scores\": {}}"); },
       "nests deeper than"},
      {"an entry nested 100,000 deep",
       [&](const auto& p) { WriteText(p, R"({"version": 1, "scores": {}, "achievements": {"x": )" + deep + "}}"); },
       "nests deeper than"},
      {"posted past 32 bits",
       [](const auto& p) {
         // 4294967296 is 2^32, one more than an unsigned 32-bit count can hold; narrowed without a
         // check it would become 0 and look valid.
         WriteText(p, R"({"version": 1, "achievements": {}, "scores": {"x": {"best": 1, "latest": 1, "posted": 4294967296}}})");
       },
       "out of range"},
      {"a negative post count",
       [](const auto& p) {
         // Converted to an unsigned 32-bit count, -1 would become 4294967295, so the sign has to
         // be checked before the conversion.
         WriteText(p, R"({"version": 1, "achievements": {}, "scores": {"x": {"best": 1, "latest": 1, "posted": -1}}})");
       },
       "out of range"},
      {"a best score past 64 bits",
       [](const auto& p) {
         // 18446744073709551615 is 2^64 - 1. It fits an unsigned 64-bit integer but not the signed
         // one scores use, where it would turn into -1.
         WriteText(p, R"({"version": 1, "achievements": {}, "scores": {"x": {"best": 18446744073709551615, "latest": 1, "posted": 1}}})");
       },
       "out of range"},
      {"progress past 100",
       [](const auto& p) { WriteText(p, R"({"version": 1, "scores": {}, "achievements": {"x": {"percent": 1e39, "unlocked": false}}})"); },
       "achievement x has the progress 1e+39, outside 0..100"},
      {"negative progress",
       [](const auto& p) { WriteText(p, R"({"version": 1, "scores": {}, "achievements": {"x": {"percent": -5, "unlocked": false}}})"); },
       "achievement x has the progress -5, outside 0..100"},
      {"a version that is 1 in 32 bits",
       [](const auto& p) { WriteText(p, R"({"version": 4294967297, "achievements": {}, "scores": {}})"); },
       "unknown version 4294967297"},
      {"a pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
      {"a link to the zero device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "it is not a regular file"},
      {"a file of 100 MB",
       [](const auto& p) {
         // resize_file needs an existing file, so an empty one is created first and then extended
         // to 100 * 2^20 = 104,857,600 bytes without writing that much data from the test.
         WriteText(p, "");
         std::filesystem::resize_file(p, 100u << 20);
       },
       "it is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a symbolic link itself and does not follow it, so the case that links to
    // a device leaves the device alone.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    log::ClearHistory();
    // An ASSERT that fails inside `make` returns from that lambda alone; the rest of this loop
    // body still runs.
    c.make(File());
    auto games = Make();
    // The open parenthesis is part of the fragment because the cause follows it; the next check
    // looks for that cause. On failure the newest log line is printed.
    EXPECT_TRUE(Logged(File().string() + " is broken (")) << (log::History().empty() ? "" : log::History().back());
    EXPECT_TRUE(Logged(c.problem)) << (log::History().empty() ? "" : log::History().back());
    // symlink_status looks at the moved entry itself, be it file, pipe or link, and not at what a
    // link points to.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(File().string() + ".broken")));
    games->Activate();
    ASSERT_TRUE(SignIn(*games));
    EXPECT_TRUE(Report(*games, config.achievements[0].id));
    EXPECT_TRUE(Make()->IsUnlocked(config.achievements[0].id)) << "a fresh file is written after it";
  }
}

TEST_F(LocalGames, ASecondBrokenFileDoesNotOverwriteTheFirstOneMovedAside) {
  WriteText(File(), "first");
  // The service is dropped at once, since building it is enough to move the file. That leaves the
  // path free, so the next write creates a new file instead of changing the first.
  Make();
  WriteText(File(), "second");
  Make();
  EXPECT_EQ(ReadText(File().string() + ".broken"), "first");
  EXPECT_EQ(ReadText(File().string() + ".broken-2"), "second");
}

// The stored identifier is absent from the config. Reporting a different achievement forces a
// rewrite, and a new instance then shows whether the unfamiliar entry was carried over or dropped.
TEST_F(LocalGames, IdentifiersNoLongerInTheConfigAreKeptWhenTheFileIsRewritten) {
  WriteText(File(), R"({"version": 1, "achievements": {"CgkIoldoldoldEAIQZZ": {"percent": 100, "unlocked": true}},
                        "scores": {}})");
  auto games = Make();
  games->Activate();
  ASSERT_TRUE(SignIn(*games));
  ASSERT_TRUE(Report(*games, config.achievements[6].id));
  EXPECT_TRUE(Make()->IsUnlocked("CgkIoldoldoldEAIQZZ"));
}

TEST_F(LocalGames, AchievementsScreenListsAllSevenAndClosesWithItsButton) {
  auto games = Make();
  games->Activate();
  ASSERT_TRUE(SignIn(*games));
  // One unlock among seven gives the rows different states, so a screen that showed the same state
  // in each row would fail.
  ASSERT_TRUE(Report(*games, config.achievements[2].id));

  games->ShowAchievementsUI();
  GameObject* root = world.Find(LocalGamesService::kAchievementsOverlay);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(games->Overlay(), root);
  EXPECT_TRUE(root->SurvivesLoads());
  ASSERT_NE(root->GetComponent<Panel>(), nullptr);
  EXPECT_TRUE(root->GetComponent<Panel>()->modal);
  // Rows are named from 1 while the config is indexed from 0, so the achievement reported above,
  // index 2, is row 3 and has to be the one marked unlocked.
  for (int i = 1; i <= 7; ++i) {
    const GamesEntry& a = config.achievements[static_cast<std::size_t>(i - 1)];
    const std::string row = "Card/Achievement" + std::to_string(i);
    EXPECT_EQ(LabelText(*root, row + "/Title"), a.title);
    EXPECT_EQ(LabelText(*root, row + "/Description"), a.description);
    EXPECT_EQ(LabelText(*root, row + "/State"), i == 3 ? "Unlocked" : "Locked") << a.field;
  }
  EXPECT_EQ(root->FindChild("Card/Achievement8"), nullptr);

  Frames(1);
  GameObject* close = root->FindChild("Card/CloseButton");
  ASSERT_NE(close, nullptr);
  Button* button = close->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->key, "Escape");
  button->Press();
  EXPECT_FALSE(Logged("has no")) << "the close binding must resolve";
  EXPECT_EQ(world.Find(LocalGamesService::kAchievementsOverlay), nullptr);
  EXPECT_EQ(games->Overlay(), nullptr);
  // The overlay can't be found right after the press, but the object count is checked a frame
  // later, which leaves room for objects that are freed at the end of a frame.
  Frames(1);
  EXPECT_EQ(world.Objects().size(), 0u) << "the whole screen is freed";
}

TEST_F(LocalGames, LeaderboardScreenShowsBestAndLatestAndReplacesTheOtherScreen) {
  auto games = Make();
  // Opened before Activate and sign-in, which shows that the screen needs no session and has a
  // text for the case without scores.
  games->ShowLeaderboardUI();
  GameObject* root = world.Find(LocalGamesService::kLeaderboardOverlay);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(LabelText(*root, "Card/Empty"), "No score posted yet");
  EXPECT_EQ(LabelText(*root, "Card/Title"), config.leaderboard.title);

  games->Activate();
  ASSERT_TRUE(SignIn(*games));
  // 30 and then 21 make best and latest differ, so swapped labels would be caught.
  ASSERT_TRUE(Score(*games, 30));
  ASSERT_TRUE(Score(*games, 21));
  // The leaderboard is still open from the start of the test. Achievements has to replace it and
  // then be replaced in turn, which is why the checks below want no achievements screen and
  // exactly one leaderboard.
  games->ShowAchievementsUI();
  games->ShowLeaderboardUI();
  EXPECT_EQ(world.Find(LocalGamesService::kAchievementsOverlay), nullptr);
  EXPECT_EQ(world.Count(LocalGamesService::kLeaderboardOverlay), 1);
  // Looked up again because the earlier root belonged to a screen that has since been replaced, so
  // the old pointer must not be used.
  root = world.Find(LocalGamesService::kLeaderboardOverlay);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(LabelText(*root, "Card/Best"), "Best: 30");
  EXPECT_EQ(LabelText(*root, "Card/Latest"), "Latest: 21");
}

TEST_F(LocalGames, TheScreenCoversTheGamesButtonsAndEscapeReachesItsCloseButton) {
  GameObject& menu = world.CreateObject("Menu");
  menu.AddComponent<UiRect>();
  GameObject& play = world.CreateObject("Play", &menu);
  // The game's button gets an explicit order of 50 and the same key as the close button, so the
  // overlay has to win by its layering.
  play.AddComponent<UiRect>().order = 50;
  Button& playButton = play.AddComponent<Button>();
  playButton.key = "Escape";
  auto games = Make();
  games->ShowAchievementsUI();
  Frames(1);

  GameObject* close = games->Overlay()->FindChild("Card/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(ui::CanTakePress(playButton)) << "the game's button must be under the modal screen";
  EXPECT_TRUE(ui::CanTakePress(*close->GetComponent<Button>()));
  // Both buttons match this filter, so the result depends on which one is on top.
  Button* escape = ui::TopmostButton(world, [](const Button& b) { return b.key == "Escape"; });
  EXPECT_EQ(escape, close->GetComponent<Button>());

  // The next scene builds nothing, so whatever is found after the load survived it: the menu must
  // not, the overlay must.
  world.Scenes().Add("Next", SceneSource{nullptr, [](World&) {}});
  ASSERT_TRUE(world.LoadSceneNow("Next"));
  EXPECT_EQ(world.Find("Menu"), nullptr);
  EXPECT_NE(games->Overlay(), nullptr) << "the screen stays over a scene change";
}

}  // namespace
}  // namespace sf::test

#include <cstring>

#include "core/FaultyFiles.h"

namespace sf::test {
namespace {

// Every file call of a results save failed in turn: the file holds the old results or
// the new, whole; the report answers false and the failure is logged with its cause;
// the next report saves everything.
TEST_F(LocalGames, EveryFailedStepOfASaveKeepsTheLastGoodResultsWhole) {
  FaultyFiles faults;
  const std::string first = config.achievements[0].id;
  const std::string second = config.achievements[1].id;
  const std::string third = config.achievements[2].id;
  // Resets the directory to one known state, a file holding the first unlock alone, so that the
  // faults are tried from equal starting points.
  const auto prepare = [&] {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    auto games = Make();
    games->Activate();
    ASSERT_TRUE(SignIn(*games));
    ASSERT_TRUE(Report(*games, first));
  };
  prepare();
  const auto points = SweepPoints(faults, [&] {
    auto games = Make();
    games->Activate();
    ASSERT_TRUE(SignIn(*games));
    ASSERT_TRUE(Report(*games, second));
  });
  // A lower bound of 18 points keeps the loop below from passing because the sweep found little or
  // nothing to fail.
  ASSERT_GE(points.size(), 3u * 6u);
  for (const FaultPoint& point : points) {
    SCOPED_TRACE(point.Describe());
    prepare();
    auto games = Make();
    games->Activate();
    ASSERT_TRUE(SignIn(*games));
    // History is cleared and the fault set after loading and sign-in, so the failure and its log
    // line belong to the report that follows.
    log::ClearHistory();
    faults.FailAt(point.step, point.index, point.error);
    const bool saved = Report(*games, second);
    // Healed before the file is touched again, so the restart and the later reports run on working
    // file calls.
    faults.Heal();
    // Without this check a fault that was never reached would count as a survived one.
    ASSERT_TRUE(faults.Failed());
    {
      auto restart = Make();
      EXPECT_TRUE(restart->IsUnlocked(first)) << "the old results are whole";
      // A report may still answer true although a step failed; then the new result must be on
      // disk. If it answers false, the log must carry the system's text for the injected error.
      if (saved) EXPECT_TRUE(restart->IsUnlocked(second));
      else EXPECT_TRUE(Logged(std::strerror(point.error)));
    }
    // The restart above has read the file by now, so a half-written one would have been logged as
    // broken.
    EXPECT_FALSE(Logged("is broken"));
    // The failed save must not leave the service believing this unlock is already stored, or the
    // repeated report would have nothing to write.
    EXPECT_TRUE(Report(*games, second)) << "the same report again saves after a failure";
    EXPECT_TRUE(Report(*games, third));
    auto after = Make();
    EXPECT_TRUE(after->IsUnlocked(first) && after->IsUnlocked(second) && after->IsUnlocked(third));
  }
}

}  // namespace
}  // namespace sf::test

/*
 * Pins the behaviour other tests lean on in the games and advert doubles, then the rules that
 * decide which URLs and executables are accepted. Both doubles record calls at once but hold the
 * answers until Pump, so a test sets the wanted outcome before the call and reads the result after
 * pumping. On the URL side IsOpenableUrl gives the verdict, and both OpenUrl and the opener's own
 * Open must respect it. The opener is installed through the global services registry, so its test
 * resets that registry at the end.
 */
#include <optional>

#include "platform/services/TestServices.h"
#include "services/ServicesFixtures.h"

namespace sf::test {
namespace {

TEST(TestGamesService, AnswersAsToldOnTheNextPumpAndRecordsEveryCall) {
  // The two flags are set to opposite values in both passes, so a double that answered a report
  // with the sign-in outcome would fail.
  for (bool ok : {true, false}) {
    TestGamesService games;
    games.signInSucceeds = ok;
    games.reportsSucceed = !ok;
    std::optional<bool> signIn, report, score;
    games.Authenticate([&](bool r) { signIn = r; });
    games.ReportProgress("CgkIs7nF4KgZEAIQAQ", 100.0, [&](bool r) { report = r; });
    games.ReportScore(9, "CgkIs7nF4KgZEAIQCA", [&](bool r) { score = r; });
    // A call without a callback must still be recorded, and Pump must get past it without calling
    // anything.
    games.ReportProgress("CgkIs7nF4KgZEAIQAQ", 40.0, nullptr);
    // An optional tests true once it holds a value, even false, so this catches a refusal given
    // too early as well as a success.
    EXPECT_FALSE(signIn || report || score) << "answered inside the call";
    games.Pump();
    EXPECT_EQ(signIn, ok);
    EXPECT_EQ(report, !ok);
    EXPECT_EQ(score, !ok);
    EXPECT_EQ(games.signedIn, ok);
    ASSERT_EQ(games.reports.size(), 2u);
    EXPECT_EQ(games.reports[1].percent, 40.0);
    // Two reports under one id count as 2, whether or not they succeeded or had a callback.
    EXPECT_EQ(games.ReportCount("CgkIs7nF4KgZEAIQAQ"), 2);
    ASSERT_EQ(games.scores.size(), 1u);
    EXPECT_EQ(games.scores[0].score, 9);
  }
}

TEST(TestAdsService, AnswersSupportReadinessAndTheNextOutcomeAsTold) {
  TestAdsService ads;
  EXPECT_FALSE(ads.IsReady(kRewardedPlacement)) << "ready before Initialize";
  ads.Initialize("4820731", true);
  EXPECT_EQ(ads.gameId, "4820731");
  EXPECT_TRUE(ads.IsReady(kRewardedPlacement));
  // Readiness is kept per placement: switching the rewarded one off leaves the interstitial ready.
  ads.SetReady(kRewardedPlacement, false);
  EXPECT_FALSE(ads.IsReady(kRewardedPlacement));
  EXPECT_TRUE(ads.IsReady(kInterstitialPlacement));

  std::vector<ShowResult> results;
  auto note = [&](ShowResult r) { results.push_back(r); };
  ads.Show(ads.GetPlacementContent(kRewardedPlacement), note);  // not ready: fails, not shown
  // Applies to one show only. It is set after the unready rewarded show, whose failure comes from
  // readiness and not from this value.
  ads.nextResult = ShowResult::Skipped;
  ads.Show(ads.GetPlacementContent(kInterstitialPlacement), note);
  ads.Show(ads.GetPlacementContent(kInterstitialPlacement), note);  // back to finished
  EXPECT_TRUE(results.empty());
  ads.Pump();
  // A single Pump delivers all three answers in the order of the calls, the failed one included.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}));
  // Only adverts that were really shown count, so the rewarded attempt leaves its counter at 0.
  EXPECT_EQ(ads.ShownCount(kInterstitialPlacement), 2);
  EXPECT_EQ(ads.ShownCount(kRewardedPlacement), 0);

  // Staying away from an unsupported service is the game's check; the double answers
  // as told, so a game that skips the check shows the advert and a test sees it.
  ads.supported = false;
  EXPECT_FALSE(ads.IsSupported());
  EXPECT_TRUE(ads.IsReady(kInterstitialPlacement));
}

TEST(Url, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // The refused rows cover other schemes, a missing host, spaces and control bytes, non-ASCII
  // letters, a user part, a broken percent escape, a host starting with a dash and excessive
  // length. The row with a NUL passes its length of 22 explicitly: 20 characters of address, the
  // NUL and the x. Without the length the string would stop at the NUL and become an acceptable
  // address.
  const Case cases[] = {
      {"http://example.org", true},
      {"https://example.org/games/snackfall?from=menu#top", true},
      {"HTTPS://Example.org/", true},
      {"https://example.org:8443/a%20b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"mailto:someone@example.org", false},
      {"", false},
      {"http://", false},
      {"https:///path", false},
      {"http://a b", false},
      {" https://example.org", false},
      {"https://example.org/\n", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://example.org/\x1b[31m", false},
      {"https://example.org/\x7f", false},
      {"https://ex\xc3\xa4mple.org/", false},
      {"https://user@evil.example/", false},
      {"https://example.org/%zz", false},
      {"https://example.org/\"quoted\"", false},
      {"https://-rf.example/", false},
      {"https://example.org/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(IsOpenableUrl(c.url, &reason), c.accepted) << "\"" << c.url << "\" " << reason;
    // The reason is required only for a refusal; an accepted address promises nothing about it.
    if (!c.accepted) {
      EXPECT_FALSE(reason.empty()) << c.url;
    }
  }
}

TEST(Url, OpenUrlHandsOnlyAcceptedAddressesToTheOpener) {
  log::SetQuiet(true);
  // The history is shared, so lines from earlier tests must go before the loop below inspects it.
  log::ClearHistory();
  auto opener = std::make_unique<TestUrlOpener>();
  // Taken before the move hands ownership to the registry; use it only until the Reset at the end.
  TestUrlOpener* urls = opener.get();
  services::Provide(std::move(opener));
  EXPECT_TRUE(OpenUrl("https://example.org/thanks"));
  EXPECT_FALSE(OpenUrl("javascript:alert(1)"));
  EXPECT_FALSE(services::Urls().Open("file:///etc/passwd")) << "the opener's own Open checks too";
  EXPECT_FALSE(OpenUrl("https://example.org/\nforged log line"));
  EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://example.org/thanks"}));
  EXPECT_EQ(urls->OpenedCount("https://example.org/thanks"), 1);
  for (const std::string& line : log::History())
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a refused address must not break the log: " << line;
  services::Reset();
}

}  // namespace
}  // namespace sf::test

namespace sf::test {
namespace {

TEST(Url, FindOnPathTakesOnlyExecutableFilesFromAbsoluteDirectories) {
  // The process id keeps test runs going on at the same time out of each other's directories, and
  // remove_all clears what an aborted run with the same id left behind.
  const auto dir = std::filesystem::temp_directory_path() / ("sf-findonpath-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "plain");
  std::filesystem::create_directories(dir / "sub" / "xdg-open");  // a directory of that name
  WriteText(dir / "plain" / "xdg-open", "#!/bin/sh\n");            // not executable
  WriteText(dir / "bin" / "xdg-open", "#!/bin/sh\n");
  std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_all);

  const std::string bin = (dir / "bin").string(), plain = (dir / "plain").string(), sub = (dir / "sub").string();
  // The search has to pass a file without execute permission, a directory of the right name and an
  // empty entry before it reaches the match in the last entry.
  EXPECT_EQ(FindOnPath("xdg-open", plain + ":" + sub + "::" + bin), (dir / "bin" / "xdg-open").string());
  EXPECT_EQ(FindOnPath("xdg-open", plain + ":" + sub), "");
  EXPECT_EQ(FindOnPath("xdg-open", ""), "");

  const auto cwd = std::filesystem::current_path();
  // From here the relative entry bin really does lead to the executable, so an empty result proves
  // the entry was skipped and not merely searched in vain.
  std::filesystem::current_path(dir);
  EXPECT_EQ(FindOnPath("xdg-open", "bin:.:"), "") << "relative entries are never searched";
  // The working directory belongs to the whole process: restore it for later tests, and before the
  // directory it points to is deleted.
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sf::test

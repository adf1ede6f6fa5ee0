/*
 * Turns the words of a scenario line into orders to the test doubles or into checks of what they
 * recorded. Find matches a line to a command by its first words, Check tests its shape, and Run
 * repeats that check before RunChecked acts, so RunChecked can index words and dereference parsed
 * values without testing them again. The doubles are looked up afresh by each command, and one of
 * another type aborts the line rather than failing it.
 */
#include "platform/services/ServicesScenario.h"

#include <algorithm>
#include <optional>

#include "platform/scenario/Script.h"
#include "platform/services/Services.h"

namespace sf::services::scenario {

namespace {

using Words = std::vector<std::string>;

std::optional<long long> ParseWhole(const std::string& text) { return ::sf::scenario::ParseLong(text); }

// An empty optional means the word is neither choice, so Check can tell a bad word from a valid
// "fail".
std::optional<bool> ParseOkFail(const std::string& text) {
  if (text == "ok") return true;
  if (text == "fail") return false;
  return std::nullopt;
}

std::optional<bool> ParseTrueFalse(const std::string& text) { return ::sf::scenario::ParseBool(text); }

std::optional<ShowResult> ParseResult(const std::string& text) {
  if (text == "finished") return ShowResult::Finished;
  if (text == "skipped") return ShowResult::Skipped;
  if (text == "failed") return ShowResult::Failed;
  return std::nullopt;
}

// Splits at every single space, so "expect not reported" gives three words; two spaces in a row
// would give an empty word that matches no ordinary line.
Words SplitName(const std::string& name) {
  Words out(1);
  for (char ch : name) {
    if (ch == ' ') out.emplace_back();
    else out.back() += ch;
  }
  return out;
}

// The command a line is, by the most of its first words; null for none of ours.
const CommandInfo* Find(const Words& w) {
  const CommandInfo* best = nullptr;
  std::size_t bestWords = 0;
  for (const CommandInfo& c : Commands()) {
    const Words name = SplitName(c.name);
    // The size test comes first because std::equal reads as many words of the line as the name
    // has.
    if (name.size() > w.size() || !std::equal(name.begin(), name.end(), w.begin())) continue;
    if (name.size() > bestWords) {
      // Points into the static table of Commands(), so it stays valid after Find returns.
      best = &c;
      bestWords = name.size();
    }
  }
  return best;
}

// An identifier, or a field or short name of the config mapped to its identifier.
bool ResolveAchievement(const std::string& key, std::string& id, std::string& error) {
  if (const GamesEntry* entry = Config().FindAchievement(key)) {
    id = entry->id;
    return true;
  }
  // An 18-character key that the config does not list passes through as a raw identifier. Anything
  // starting with "achiv" is refused at any length, so "achiv9" gives an error when no such field
  // exists.
  if (key.rfind("achiv", 0) == 0 || key.size() != 18) {
    error = "'" + key + "' is no achievement of the services config (achiv1 .. achiv7, a name or an identifier)";
    return false;
  }
  id = key;
  return true;
}

// An absent count is fine; one that is present must be a whole number of at least 0. CheckCount
// relies on this when it dereferences the parsed value.
bool CountOk(const Words& w, std::size_t at) {
  if (w.size() <= at) return true;
  const auto n = ParseWhole(w[at]);
  return n && *n >= 0;
}

// `actual` against an optional exact COUNT word; without one, at least once.
Outcome CheckCount(const std::string& what, int actual, const Words& words, std::size_t at) {
  if (words.size() <= at)
    return actual >= 1 ? Outcome{} : Outcome{Outcome::Kind::Failed, what + ": expected at least one, got none"};
  // A count of 0 is exact too: "expect shown video 0" holds only while no advert was shown for
  // "video".
  const long long count = *ParseWhole(words[at]);
  if (actual == count) return {};
  return {Outcome::Kind::Failed, what + ": expected " + std::to_string(count) + ", got " + std::to_string(actual)};
}

Outcome Fail(std::string message) { return {Outcome::Kind::Failed, std::move(message)}; }
Outcome Missing(const char* what) { return {Outcome::Kind::Aborted, std::string("no test ") + what + " installed"}; }

// Expects words that Check has accepted. Failed means an expectation did not hold, Aborted that
// the double is not there to ask.
Outcome RunChecked(const CommandInfo& c, const Words& w) {
  const std::string& name = c.name;
  // The conditional picks the member to assign to. The answer stays in force until another line
  // changes it, unlike "ads next", which the double uses up with one shown advert.
  if (name == "games") {
    TestGamesService* games = GamesDouble();
    if (!games) return Missing("games service");
    (w[1] == "signin" ? games->signInSucceeds : games->reportsSucceed) = *ParseOkFail(w[2]);
    return {};
  }
  if (name == "ads") {
    TestAdsService* ads = AdsDouble();
    if (!ads) return Missing("ads service");
    // Check lets through only "supported", "ready" and "next", so the last branch is "next" and
    // its third word is a valid result.
    if (w[1] == "supported") ads->supported = *ParseTrueFalse(w[2]);
    else if (w[1] == "ready") ads->SetReady(w[2], *ParseTrueFalse(w[3]));
    else ads->nextResult = *ParseResult(w[2]);
    return {};
  }
  if (name == "expect reported" || name == "expect not reported") {
    TestGamesService* games = GamesDouble();
    if (!games) return Missing("games service");
    const bool negated = name == "expect not reported";
    // The negated command's name is three words long, so its ID is one place further on.
    const std::string& key = negated ? w[3] : w[2];
    std::string id, error;
    // This can still fail after Check, which skips the lookup while the config has no
    // achievements.
    if (!ResolveAchievement(key, id, error)) return Fail(error);
    const int n = games->ReportCount(id);
    if (!negated) return CheckCount("reports of achievement " + key + " (" + id + ")", n, w, 3);
    if (n == 0) return {};
    return Fail("achievement " + key + " (" + id + ") was reported " + std::to_string(n) + " time(s)");
  }
  if (name == "expect score") {
    TestGamesService* games = GamesDouble();
    if (!games) return Missing("games service");
    if (games->scores.empty()) return Fail("no score was posted, expected " + w[2]);
    // Only the latest score counts; earlier posts with other values do not matter.
    const auto last = games->scores.back().score;
    if (last == *ParseWhole(w[2])) return {};
    return Fail("last score posted is " + std::to_string(last) + ", expected " + w[2]);
  }
  if (name == "expect shown") {
    TestAdsService* ads = AdsDouble();
    if (!ads) return Missing("ads service");
    return CheckCount("adverts shown for " + w[2], ads->ShownCount(w[2]), w, 3);
  }
  // Only "expect url" gets this far. A new command needs a branch here and one in Check, where a
  // name without a branch leaves `ok` false and is refused.
  TestUrlOpener* urls = UrlsDouble();
  if (!urls) return Missing("URL opener");
  return CheckCount("addresses opened equal to \"" + w[2] + "\"", urls->OpenedCount(w[2]), w, 3);
}

}  // namespace

const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> commands = {
      {"games", "games signin|reports ok|fail"},
      {"ads", "ads supported BOOL | ads ready PLACEMENT BOOL | ads next finished|skipped|failed"},
      {"expect reported", "expect reported ID [COUNT]"},
      {"expect not reported", "expect not reported ID"},
      {"expect score", "expect score INT"},
      {"expect shown", "expect shown PLACEMENT [COUNT]"},
      {"expect url", "expect url \"URL\" [COUNT]"},
  };
  return commands;
}

bool Handles(const Words& words) { return Find(words) != nullptr; }

// Finds the command, then tests the number of words, then the words themselves, and last the
// achievement's name. The order matters: each step indexes words that the earlier ones showed to
// exist.
std::string Check(const Words& w) {
  const CommandInfo* c = Find(w);
  if (!c) return "not a services command";
  const std::string& name = c->name;
  // Counts include the command's own words: "expect shown video 2" has four, and the optional
  // count makes three enough.
  std::size_t least = 3, most = 3;
  if (name == "ads" && w.size() >= 2 && w[1] == "ready") least = most = 4;
  else if (name == "expect reported" || name == "expect shown" || name == "expect url") most = 4;
  else if (name == "expect not reported") least = most = 4;
  if (w.size() < least || w.size() > most) return name + ": wrong number of words";
  const std::string usage = name + ": a word is not one of its choices";
  bool ok = false;
  if (name == "games") {
    ok = w.size() == 3 && (w[1] == "signin" || w[1] == "reports") && ParseOkFail(w[2]);
  } else if (name == "ads") {
    ok = (w.size() == 3 && w[1] == "supported" && ParseTrueFalse(w[2])) ||
         (w.size() == 4 && w[1] == "ready" && ParseTrueFalse(w[3])) ||
         (w.size() == 3 && w[1] == "next" && ParseResult(w[2]));
  } else if (name == "expect reported" || name == "expect shown" || name == "expect url") {
    ok = (w.size() == 3 || w.size() == 4) && CountOk(w, 3);
  } else if (name == "expect not reported") {
    ok = w.size() == 4;
  } else if (name == "expect score") {
    // Unlike a count, a score may be negative.
    ok = w.size() == 3 && ParseWhole(w[2]);
  }
  if (!ok) return usage;
  // Achievement names can be checked before the run once the config is known.
  if ((name == "expect reported" || name == "expect not reported") && !Config().achievements.empty()) {
    std::string id, error;
    if (!ResolveAchievement(name == "expect reported" ? w[2] : w[3], id, error)) return error;
  }
  return "";
}

// Checks again on each run, so a line that was never checked beforehand fails with a message. A
// passed Check also means that Find is not null.
Outcome Run(const Words& w) {
  if (std::string problem = Check(w); !problem.empty()) return Fail(problem);
  return RunChecked(*Find(w), w);
}

// New doubles start with empty records and their default answers, so nothing set or counted on
// earlier ones carries over.
void InstallDoubles(ServicesConfig config) {
  SetConfig(std::move(config));
  Provide(std::make_unique<TestGamesService>());
  Provide(std::make_unique<TestAdsService>());
  Provide(std::make_unique<TestUrlOpener>());
}

// The pointer form of dynamic_cast gives null for a service of another type, which RunChecked
// reports as Aborted.
TestGamesService* GamesDouble() { return dynamic_cast<TestGamesService*>(&Games()); }
TestAdsService* AdsDouble() { return dynamic_cast<TestAdsService*>(&Ads()); }
TestUrlOpener* UrlsDouble() { return dynamic_cast<TestUrlOpener*>(&Urls()); }

void RegisterCommands() {
  // The services' commands need no world: they look at the test doubles.
  ::sf::scenario::AddLineCommands(Commands(), &Check, [](World&, const Words& words) { return Run(words); });
}

}  // namespace sf::services::scenario

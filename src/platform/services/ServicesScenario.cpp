#include "platform/services/ServicesScenario.h"

#include <charconv>
#include <optional>

#include "platform/services/Services.h"

namespace sf::services::scenario {

namespace {

std::optional<long long> ParseWhole(const std::string& text) {
  long long value = 0;
  const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> ParseOkFail(const std::string& text) {
  if (text == "ok") return true;
  if (text == "fail") return false;
  return std::nullopt;
}

std::optional<bool> ParseTrueFalse(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<ShowResult> ParseResult(const std::string& text) {
  if (text == "finished") return ShowResult::Finished;
  if (text == "skipped") return ShowResult::Skipped;
  if (text == "failed") return ShowResult::Failed;
  return std::nullopt;
}

std::string Usage(const std::vector<std::string>& words, const char* usage) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return "'" + line + "': expected " + usage;
}

// An identifier, or a field or short name of the config mapped to its identifier.
bool ResolveAchievement(const std::string& key, std::string& id, std::string& error) {
  if (const GamesEntry* entry = Config().FindAchievement(key)) {
    id = entry->id;
    return true;
  }
  if (key.rfind("achiv", 0) == 0 || key.size() != 18) {
    error = "'" + key + "' is no achievement of the services config (achiv1 .. achiv7, a name or an identifier)";
    return false;
  }
  id = key;
  return true;
}

// `actual` against an optional exact COUNT word; without one, at least once.
std::string CheckCount(const std::string& what, int actual, const std::vector<std::string>& words, std::size_t at) {
  if (words.size() <= at) return actual >= 1 ? "" : what + ": expected at least one, got none";
  const auto count = ParseWhole(words[at]);
  if (!count || *count < 0) return what + ": COUNT '" + words[at] + "' is not a whole number";
  if (actual == *count) return "";
  return what + ": expected " + std::to_string(*count) + ", got " + std::to_string(actual);
}

std::string RunGames(const std::vector<std::string>& w) {
  TestGamesService* games = GamesDouble();
  if (!games) return "no test games service installed";
  const auto ok = w.size() == 3 ? ParseOkFail(w[2]) : std::nullopt;
  if (!ok || (w[1] != "signin" && w[1] != "reports")) return Usage(w, "games signin|reports ok|fail");
  (w[1] == "signin" ? games->signInSucceeds : games->reportsSucceed) = *ok;
  return "";
}

std::string RunAds(const std::vector<std::string>& w) {
  TestAdsService* ads = AdsDouble();
  if (!ads) return "no test ads service installed";
  if (w.size() == 3 && w[1] == "supported") {
    const auto b = ParseTrueFalse(w[2]);
    if (!b) return Usage(w, "ads supported true|false");
    ads->supported = *b;
    return "";
  }
  if (w.size() == 4 && w[1] == "ready") {
    const auto b = ParseTrueFalse(w[3]);
    if (!b) return Usage(w, "ads ready PLACEMENT true|false");
    ads->SetReady(w[2], *b);
    return "";
  }
  if (w.size() == 3 && w[1] == "next") {
    const auto r = ParseResult(w[2]);
    if (!r) return Usage(w, "ads next finished|skipped|failed");
    ads->nextResult = *r;
    return "";
  }
  return Usage(w, "ads supported BOOL | ads ready PLACEMENT BOOL | ads next RESULT");
}

std::string RunExpect(const std::vector<std::string>& w) {
  const std::string& what = w[1];
  if (what == "reported" || what == "not") {
    const bool negated = what == "not";
    if (negated ? (w.size() != 4 || w[2] != "reported") : (w.size() != 3 && w.size() != 4))
      return Usage(w, "expect reported ID [COUNT] | expect not reported ID");
    TestGamesService* games = GamesDouble();
    if (!games) return "no test games service installed";
    std::string id, error;
    if (!ResolveAchievement(negated ? w[3] : w[2], id, error)) return error;
    const int n = games->ReportCount(id);
    if (negated) return n == 0 ? "" : "achievement " + w[3] + " (" + id + ") was reported " + std::to_string(n) + " time(s)";
    return CheckCount("reports of achievement " + w[2] + " (" + id + ")", n, w, 3);
  }
  if (what == "score") {
    const auto expected = w.size() == 3 ? ParseWhole(w[2]) : std::nullopt;
    if (!expected) return Usage(w, "expect score INT");
    TestGamesService* games = GamesDouble();
    if (!games) return "no test games service installed";
    if (games->scores.empty()) return "no score was posted, expected " + w[2];
    const auto last = games->scores.back().score;
    return last == *expected ? "" : "last score posted is " + std::to_string(last) + ", expected " + w[2];
  }
  if (what == "shown") {
    if (w.size() != 3 && w.size() != 4) return Usage(w, "expect shown PLACEMENT [COUNT]");
    TestAdsService* ads = AdsDouble();
    if (!ads) return "no test ads service installed";
    return CheckCount("adverts shown for " + w[2], ads->ShownCount(w[2]), w, 3);
  }
  if (w.size() != 3 && w.size() != 4) return Usage(w, "expect url \"URL\" [COUNT]");
  TestUrlOpener* urls = UrlsDouble();
  if (!urls) return "no test URL opener installed";
  return CheckCount("addresses opened equal to " + w[2], urls->OpenedCount(w[2]), w, 3);
}

}  // namespace

void InstallDoubles(ServicesConfig config) {
  SetConfig(std::move(config));
  Provide(std::make_unique<TestGamesService>());
  Provide(std::make_unique<TestAdsService>());
  Provide(std::make_unique<TestUrlOpener>());
}

TestGamesService* GamesDouble() { return dynamic_cast<TestGamesService*>(&Games()); }
TestAdsService* AdsDouble() { return dynamic_cast<TestAdsService*>(&Ads()); }
TestUrlOpener* UrlsDouble() { return dynamic_cast<TestUrlOpener*>(&Urls()); }

bool Handles(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  if (words[0] == "games" || words[0] == "ads") return true;
  if (words[0] != "expect" || words.size() < 2) return false;
  const std::string& what = words[1];
  return what == "reported" || (what == "not" && words.size() > 2 && words[2] == "reported") || what == "score" ||
         what == "shown" || what == "url";
}

std::string Run(const std::vector<std::string>& words) {
  if (!Handles(words)) return Usage(words, "a games, ads or services expect command");
  if (words[0] == "games") return RunGames(words);
  if (words[0] == "ads") return RunAds(words);
  return RunExpect(words);
}

}  // namespace sf::services::scenario

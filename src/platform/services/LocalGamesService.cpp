/*
 * Keeps achievement progress and scores in two maps and mirrors them to a JSON file. The
 * constructor loads that file; a broken one is moved aside if possible, and the maps start empty.
 * Activate has to come before Authenticate, and a successful Authenticate before reports are
 * accepted. An accepted report updates its map entry, has Save write the whole file when there is
 * something to write, and passes the outcome to Answer. Answer queues the caller's callback, which
 * runs when Pump delivers the queue.
 */
#include "platform/services/LocalGamesService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace sf {

namespace {

using nlohmann::json;

// Save writes this number and Load accepts no other. Raising it makes Load set existing files
// aside unless it also learns to read the older version.
constexpr int kFileVersion = 1;
// Far beyond any real results file; a larger one is treated as broken, not read.
constexpr std::size_t kMaxFileBytes = 4u << 20;

// Thrown inside Load when the file's content is unusable; SetAside puts the text in brackets after
// "is broken" in the log.
struct BrokenFile {
  std::string what;
};

// Finding a key in a JSON value that is not an object yields end(), so an entry such as 5 or [] is
// reported as lacking the key. The returned reference points into `object` and must not outlive
// it.
const json& Need(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) throw BrokenFile{where + " has no \"" + key + "\""};
  return *it;
}

}  // namespace

LocalGamesService::LocalGamesService(World& world, ServicesConfig config, std::filesystem::path file)
    : world_(world), config_(std::move(config)), file_(std::move(file)) {
  services::RegisterComponents();
  Load();
}

void LocalGamesService::Load() {
  // Regular files only and a size cap: a pipe in its place would hang the start.
  const files::FileRead read = files::ReadWholeFile(file_.string(), kMaxFileBytes);
  // No file yet is a normal first run: the maps stay empty and writable_ stays true, so later
  // reports can be saved.
  if (read.status == files::FileRead::Status::Missing) return;
  try {
    if (read.status != files::FileRead::Status::Ok) throw BrokenFile{"it cannot be read: " + read.error};
    const std::string& text = read.content;
    // Bounded before parsing: the messages below print values, which recurses per level.
    if (const std::string deep = files::JsonNestingProblem(text); !deep.empty()) throw BrokenFile{"it " + deep};
    json root;
    try {
      root = json::parse(text);
    } catch (const json::exception& e) {
      throw BrokenFile{std::string("not valid JSON: ") + e.what()};
    }
    if (!root.is_object()) throw BrokenFile{"the file is not a JSON object"};
    const json& version = Need(root, "version", "the file");
    // Compared as the number in the file: 4294967297 is not 1 once narrowed to an int.
    if (!version.is_number_integer() || version != kFileVersion)
      throw BrokenFile{"unknown version " + version.dump()};
    // Filled as locals and moved into the members after the last check, so one bad entry rejects
    // the whole file instead of leaving half of it loaded.
    std::map<std::string, Progress> achievements;
    std::map<std::string, Score> scores;
    const json& list = Need(root, "achievements", "the file");
    if (!list.is_object()) throw BrokenFile{"\"achievements\" is not an object"};
    for (const auto& [id, entry] : list.items()) {
      const std::string where = "achievement " + id;
      const json& percent = Need(entry, "percent", where);
      const json& unlocked = Need(entry, "unlocked", where);
      if (!percent.is_number() || !unlocked.is_boolean()) throw BrokenFile{where + " has fields of the wrong type"};
      // Progress is reported clamped to 0..100, so a file with more or less was changed.
      if (!(percent.get<double>() >= 0.0 && percent.get<double>() <= 100.0))
        throw BrokenFile{where + " has the progress " + percent.dump() + ", outside 0..100"};
      achievements[id] = Progress{percent.get<double>(), unlocked.get<bool>()};
    }
    const json& boards = Need(root, "scores", "the file");
    if (!boards.is_object()) throw BrokenFile{"\"scores\" is not an object"};
    for (const auto& [id, entry] : boards.items()) {
      const std::string where = "leaderboard " + id;
      const json& best = Need(entry, "best", where);
      const json& latest = Need(entry, "latest", where);
      const json& posted = Need(entry, "posted", where);
      if (!best.is_number_integer() || !latest.is_number_integer() || !posted.is_number_integer())
        throw BrokenFile{where + " has fields of the wrong type"};
      // The parser stores non-negative integers as unsigned 64-bit, so 9223372036854775808 passes
      // the type check but would turn negative when read as int64_t. Negative integers are stored
      // signed and already fit.
      const auto fits = [](const json& n) {
        return n.is_number_unsigned() ? n.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX) : true;
      };
      // The count ends up in an int, so it is held to 0..INT32_MAX here: 2147483648 is refused
      // rather than narrowed below.
      if (!fits(best) || !fits(latest) || !posted.is_number_integer() || posted.get<std::int64_t>() < 0 ||
          posted.get<std::int64_t>() > INT32_MAX || (posted.is_number_unsigned() && !fits(posted)))
        throw BrokenFile{where + " has a number out of range"};
      scores[id] = Score{best.get<std::int64_t>(), latest.get<std::int64_t>(), posted.get<int>()};
    }
    achievements_ = std::move(achievements);
    scores_ = std::move(scores);
  } catch (const json::exception& e) {
    SetAside(e.what());
  } catch (const BrokenFile& broken) {
    SetAside(broken.what);
  }
}

// Both outcomes leave the maps empty. After a successful move the path is free, so later saves
// start a new file there. After a failed one writable_ stays false for the life of the service, as
// nothing sets it back.
void LocalGamesService::SetAside(const std::string& why) {
  {
    achievements_.clear();
    scores_.clear();
    std::string moveError;
    const std::optional<std::string> aside = files::MoveAside(file_.string(), ".broken", &moveError);
    if (!aside) {
      // Writing over it would lose whatever is still in there: keep results in memory only.
      log::Error("games service: " + file_.string() + " is broken (" + why +
                 ") and could not be moved aside (" + moveError + "); results of this run will not be saved");
      writable_ = false;
    } else {
      log::Error("games service: " + file_.string() + " is broken (" + why + "); moved it to " + *aside +
                 " and started with no achievements or scores");
    }
  }
}

// Writes both maps in full, so a successful save also carries results whose own save failed
// earlier. The return value becomes the caller's answer, and unsaved_ remembers a failed write for
// ReportProgress.
bool LocalGamesService::Save() {
  if (!writable_) return false;
  // The two empty objects matter: with no results yet they are written as {}, which Load accepts,
  // while a null would fail its object check.
  json root = {{"version", kFileVersion}, {"achievements", json::object()}, {"scores", json::object()}};
  for (const auto& [id, p] : achievements_) root["achievements"][id] = {{"percent", p.percent}, {"unlocked", p.unlocked}};
  for (const auto& [id, s] : scores_)
    root["scores"][id] = {{"best", s.best}, {"latest", s.latest}, {"posted", s.posted}};
  std::string error;
  unsaved_ = !files::ReplaceFile(file_.string(), root.dump(2) + "\n", &error);
  if (!unsaved_) return true;
  log::Error("games service: results not saved: " + error + "; the next report tries again");
  return false;
}

// Moves the callback out of the caller's variable, so `done` must not be used after this. An empty
// callback queues nothing, because calling an empty std::function throws.
void LocalGamesService::Answer(std::function<void(bool)>& done, bool result) {
  if (done) queue_.Post([done = std::move(done), result] { done(result); });
}

void LocalGamesService::Activate() { activated_ = true; }

// Nothing is asked of the player: having been activated is the whole condition. Signing in again
// while signed in succeeds too.
void LocalGamesService::Authenticate(std::function<void(bool)> done) {
  if (!activated_) {
    log::Warning("games service: Authenticate before Activate");
    Answer(done, false);
    return;
  }
  signedIn_ = true;
  Answer(done, true);
}

void LocalGamesService::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
  if (!signedIn_) {
    log::Warning("games service: achievement " + id + " reported while signed out");
    Answer(done, false);
    return;
  }
  const GamesEntry* entry = config_.FindAchievement(id);
  // FindAchievement also matches an entry's field and name, so the identifier is compared again:
  // reporting "achiv1" is refused although an entry was found. NaN and infinities are stopped
  // here, before the clamp and the maximum below.
  if (!entry || entry->id != id || !std::isfinite(percent)) {
    log::Warning("games service: unknown achievement identifier \"" + id + "\" or bad progress");
    Answer(done, false);
    return;
  }
  // The first report for an identifier creates its entry at 0 percent and locked, which then
  // serves as the "before" state.
  Progress& p = achievements_[id];
  const Progress before = p;
  // Progress does not go down: after 60, a report of 40 leaves 60. A report of 120 is clamped to
  // 100 and unlocks the achievement, and the unlocked flag stays set from then on.
  p.percent = std::max(p.percent, std::clamp(percent, 0.0, 100.0));
  p.unlocked = p.unlocked || p.percent >= 100.0;
  if (p.unlocked && !before.unlocked) log::Info("games service: achievement unlocked: " + entry->title);
  const bool changed = p.percent != before.percent || p.unlocked != before.unlocked;
  // A report that changes nothing still saves when an earlier save failed.
  Answer(done, (!changed && !unsaved_) || Save());
}

void LocalGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  if (!signedIn_) {
    log::Warning("games service: score posted while signed out");
    Answer(done, false);
    return;
  }
  if (leaderboardId != config_.leaderboard.id) {
    log::Warning("games service: unknown leaderboard identifier \"" + leaderboardId + "\"");
    Answer(done, false);
    return;
  }
  Score& s = scores_[leaderboardId];
  // A count of 0 marks the first score, which is taken as it is. A first score of -5 gives a best
  // of -5, where a maximum with the initial 0 would give 0.
  s.best = s.posted == 0 ? score : std::max(s.best, score);
  s.latest = score;
  ++s.posted;
  // Unlike progress, an accepted score changes the record even when it is no new best, so it goes
  // to Save without a check for changes.
  Answer(done, Save());
}

// Leaves activated_ and the stored results alone, so Authenticate can sign in again without
// another Activate, and IsUnlocked and ScoreOf keep answering.
void LocalGamesService::SignOut() { signedIn_ = false; }

bool LocalGamesService::IsUnlocked(const std::string& id) const {
  auto it = achievements_.find(id);
  return it != achievements_.end() && it->second.unlocked;
}

// Uses find rather than operator[], so asking about an unknown leaderboard adds no entry that Save
// would then write out.
LocalGamesService::Score LocalGamesService::ScoreOf(const std::string& leaderboardId) const {
  auto it = scores_.find(leaderboardId);
  return it == scores_.end() ? Score{} : it->second;
}

}  // namespace sf

/*
 * Reads the services settings from JSON and accepts them as a whole or not at all.
 * LoadServicesConfig reads the file and ParseServicesConfig checks nesting and syntax before Parse
 * walks the tree through small typed readers. Those readers throw ConfigError with the place and
 * the problem, which ParseServicesConfig turns into the error text. The caller's config is
 * assigned after every check has passed, so a failure leaves it as it was. The Find functions
 * search the finished config and are also used while parsing.
 */
#include "platform/services/ServicesConfig.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonLimits.h"

namespace sf {

namespace {

using nlohmann::json;

constexpr int kConfigVersion = 1;
constexpr std::size_t kGamesIdLength = 18;
constexpr std::size_t kAdsGameIdLength = 7;
// The field check in Parse reads a single digit and its message spells out achiv7, so a change
// here has to be carried there; more than 9 would need different parsing.
constexpr int kAchievementCount = 7;
// Far beyond any real services config; a larger one is refused, not read.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// Thrown inside the parser only; turned into the error text at the top.
struct ConfigError {
  std::string where;
  std::string what;
};

// Tests for an object first, so a list or number in the wrong place gets its own message instead
// of "is missing". The reference points into the parsed tree and is valid while that tree lives.
const json& Member(const json& object, const std::string& where, const char* key) {
  if (!object.is_object()) throw ConfigError{where, "must be an object"};
  auto it = object.find(key);
  if (it == object.end()) throw ConfigError{where, std::string("is missing \"") + key + "\""};
  return *it;
}

// Refusing empty text matters beyond the message: Parse takes an empty `field` to mean that an
// achievement slot is still free.
std::string String(const json& object, const std::string& where, const char* key) {
  const json& v = Member(object, where, key);
  if (!v.is_string() || v.get<std::string>().empty())
    throw ConfigError{where + "." + key, "must be a non-empty string"};
  return v.get<std::string>();
}

bool Bool(const json& object, const std::string& where, const char* key) {
  const json& v = Member(object, where, key);
  if (!v.is_boolean()) throw ConfigError{where + "." + key, "must be true or false"};
  return v.get<bool>();
}

float Seconds(const json& object, const std::string& where, const char* key, float fallback, bool allowNegative) {
  // An absent key gives the fallback, but a key that is present with null or text is an error. The
  // test also protects the next line, since const operator[] requires the key to exist.
  if (!object.contains(key)) return fallback;
  const json& v = object[key];
  if (!v.is_number()) throw ConfigError{where + "." + key, "must be a number of seconds"};
  // Read as a double and bounded first: 1e300 does not fit a float.
  const double exact = v.get<double>();
  // Written as a negated range so that a value failing both comparisons, such as NaN, is refused
  // as well.
  if (!(exact >= -3600.0 && exact <= 3600.0)) throw ConfigError{where + "." + key, "must be within an hour"};
  const float seconds = static_cast<float>(exact);
  if (!allowNegative && seconds < 0.0f) throw ConfigError{where + "." + key, "must not be negative"};
  return seconds;
}

// Exactly 18 characters from ASCII letters, digits, '_' and '-'. The explicit ranges keep the
// result independent of the locale.
bool IsGamesId(const std::string& id) {
  return id.size() == kGamesIdLength && std::all_of(id.begin(), id.end(), [](unsigned char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

GamesEntry Entry(const json& object, const std::string& where) {
  GamesEntry e;
  e.field = String(object, where, "field");
  e.name = String(object, where, "name");
  e.id = String(object, where, "id");
  e.title = String(object, where, "title");
  e.description = String(object, where, "description");
  if (!IsGamesId(e.id))
    throw ConfigError{where + ".id", "\"" + e.id + "\" is not an 18-character games service identifier"};
  return e;
}

ServicesConfig Parse(const json& root) {
  ServicesConfig c;
  const json& version = Member(root, "file", "version");
  // Compared as the number in the file: 4294967297 is not 1 once narrowed to an int.
  if (!version.is_number_integer() || version != kConfigVersion)
    throw ConfigError{"version", "must be " + std::to_string(kConfigVersion)};

  const json& games = Member(root, "file", "games");
  const json& list = Member(games, "games", "achievements");
  if (!list.is_array() || list.size() != static_cast<std::size_t>(kAchievementCount))
    throw ConfigError{"games.achievements", "must list exactly " + std::to_string(kAchievementCount) + " achievements"};
  // Sized up front because entries are placed by their field's number, not by their order in the
  // file.
  c.achievements.resize(kAchievementCount);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "games.achievements[" + std::to_string(i) + "]";
    GamesEntry e = Entry(list[i], where);
    int slot = 0;
    // "achiv3" gives '3' - '0' = 3 and goes to index 2. A wrong length or prefix leaves 0, and
    // "achivA" gives 17; both fail the range check below.
    if (e.field.size() == 6 && e.field.rfind("achiv", 0) == 0) slot = e.field[5] - '0';
    if (slot < 1 || slot > kAchievementCount)
      throw ConfigError{where + ".field", "\"" + e.field + "\" is not one of achiv1 .. achiv7"};
    // A filled slot has a non-empty field. With exactly seven entries, seven valid slots and no
    // repeats, all slots are filled once the loop ends.
    if (!c.achievements[slot - 1].field.empty()) throw ConfigError{where + ".field", e.field + " is listed twice"};
    c.achievements[slot - 1] = std::move(e);
  }
  c.leaderboard = Entry(Member(games, "games", "leaderboard"), "games.leaderboard");
  if (c.leaderboard.field != "leaderboard") throw ConfigError{"games.leaderboard.field", "must be \"leaderboard\""};

  // Seeded with the leaderboard, so an achievement may not share its identifier or name either.
  // Lookups return the first match, and a duplicate would hide the later entry.
  std::set<std::string> ids{c.leaderboard.id};
  std::set<std::string> names{c.leaderboard.name};
  for (const GamesEntry& e : c.achievements) {
    if (!ids.insert(e.id).second) throw ConfigError{"games", "identifier " + e.id + " is used twice"};
    if (!names.insert(e.name).second) throw ConfigError{"games", "name " + e.name + " is used twice"};
  }

  const json& ads = Member(root, "file", "ads");
  c.adsGameId = String(ads, "ads", "gameId");
  // The identifier is kept as text, so leading zeros survive; a bare JSON number was already
  // refused by String.
  if (c.adsGameId.size() != kAdsGameIdLength ||
      !std::all_of(c.adsGameId.begin(), c.adsGameId.end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; }))
    throw ConfigError{"ads.gameId", "\"" + c.adsGameId + "\" is not a 7-digit advertising game identifier"};
  c.adsTestMode = Bool(ads, "ads", "testMode");
  c.adsReadyDelay = Seconds(ads, "ads", "readyDelay", 1.5f, false);
  const json& placements = Member(ads, "ads", "placements");
  if (!placements.is_array()) throw ConfigError{"ads.placements", "must be a list"};
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const std::string where = "ads.placements[" + std::to_string(i) + "]";
    PlacementConfig p;
    p.name = String(placements[i], where, "name");
    p.rewarded = Bool(placements[i], where, "rewarded");
    p.countdown = Seconds(placements[i], where, "countdown", 5.0f, false);
    // The one time here that may be negative, with -1 as the default: AdOverlay reads a negative
    // skipAfter as not offering skip.
    p.skipAfter = Seconds(placements[i], where, "skipAfter", -1.0f, true);
    // Checked before the entry is added, so the search covers just the placements listed earlier.
    if (c.FindPlacement(p.name)) throw ConfigError{where + ".name", p.name + " is listed twice"};
    c.placements.push_back(std::move(p));
  }
  // These two names must be present; further placements are accepted.
  for (const char* needed : {"rewardedVideo", "video"})
    if (!c.FindPlacement(needed)) throw ConfigError{"ads.placements", std::string("has no \"") + needed + "\" placement"};
  return c;
}

}  // namespace

// Takes an identifier, field or name, so a caller that accepts identifiers alone has to compare
// again, as LocalGamesService::ReportProgress does. The pointer refers into this config and is
// lost when the list changes or the config goes away.
const GamesEntry* ServicesConfig::FindAchievement(std::string_view key) const {
  for (const GamesEntry& e : achievements)
    if (e.id == key || e.field == key || e.name == key) return &e;
  return nullptr;
}

const PlacementConfig* ServicesConfig::FindPlacement(std::string_view name) const {
  for (const PlacementConfig& p : placements)
    if (p.name == name) return &p;
  return nullptr;
}

std::string ServicesConfigPath(const std::string& assetsDir) { return assetsDir + "/config/services.json"; }

// Returns false with `error` set for each kind of bad input handled here; on success `error` is
// left untouched, so callers should go by the return value.
bool ParseServicesConfig(std::string_view text, std::string_view source, ServicesConfig& out, std::string& error) {
  const std::string prefix = "services config " + std::string(source) + ": ";
  // Bounded before parsing: messages print values, which recurses per level.
  if (const std::string deep = files::JsonNestingProblem(text); !deep.empty()) {
    error = prefix + "not a services config: it " + deep;
    return false;
  }
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    error = prefix + "not valid JSON (" + e.what() + ")";
    return false;
  }
  try {
    out = Parse(root);
  } catch (const ConfigError& e) {
    error = prefix + e.where + " " + e.what;
    // Kept apart from the handler below because ConfigError names the place in the file, while a
    // library exception brings just its own text.
    return false;
  } catch (const json::exception& e) {
    error = prefix + e.what();
    return false;
  }
  return true;
}

// A missing file is an error here, unlike the results file in LocalGamesService, whose absence
// means a fresh start.
bool LoadServicesConfig(const std::string& path, ServicesConfig& out, std::string& error) {
  // Regular files only and a size cap: a pipe or a device in its place would hang the start.
  const files::FileRead read = files::ReadWholeFile(path, kMaxFileBytes);
  if (read.status != files::FileRead::Status::Ok) {
    error = "services config " + path + ": cannot be read: " + read.error;
    return false;
  }
  return ParseServicesConfig(read.content, path, out, error);
}

}  // namespace sf

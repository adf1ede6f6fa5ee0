/*
 * Copies the service identifiers into AchivmentHelper's static fields, then reads one optional
 * developer switch from a JSON file. The file passes through size, nesting, syntax and type checks
 * in turn, and a failure at one of them logs an error and returns with the switch off.
 */
#include <filesystem>

#include <nlohmann/json.hpp>

#include "game/Registration.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "shell/AchivmentHelper.h"
#include "shell/ProgressStoreHelper.h"

namespace game {
namespace {

void ReadIdentifiers() {
  const sf::ServicesConfig& config = sf::services::Config();
  // Order matters: entry 0 of the configured achievements goes to achiv1, entry 6 to achiv7.
  std::string* fields[] = {&AchivmentHelper::achiv1, &AchivmentHelper::achiv2, &AchivmentHelper::achiv3,
                           &AchivmentHelper::achiv4, &AchivmentHelper::achiv5, &AchivmentHelper::achiv6,
                           &AchivmentHelper::achiv7};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    // A shorter list leaves the remaining identifiers as they were, and entries past the seventh
    // are ignored.
    if (i < config.achievements.size()) *fields[i] = config.achievements[i].id;
  }
  AchivmentHelper::leaderboard = config.leaderboard.id;
}

void ReadDeveloperSwitches(const std::filesystem::path& file) {
  // Cleared first, so every early return below leaves it off, even if it was on before the call.
  ProgressStoreHelper::grantTestCoins = false;
  // A switch file of a few lines: anything large, nested or not a plain file is refused.
  const sf::files::FileRead read = sf::files::ReadWholeFile(file.string(), 64 * 1024);
  // The file is optional, so its absence is not logged.
  if (read.status == sf::files::FileRead::Status::Missing) return;
  if (read.status == sf::files::FileRead::Status::Unreadable) {
    sf::log::Error(file.string() + ": " + read.error + "; developer switches stay off");
    return;
  }
  // Checked on the raw text, before the parser builds a document from it.
  if (const std::string problem = sf::files::JsonNestingProblem(read.content); !problem.empty()) {
    sf::log::Error(file.string() + ": " + problem + "; developer switches stay off");
    return;
  }
  nlohmann::json doc;
  try {
    // The false argument makes a syntax error yield a discarded value instead of an exception.
    doc = nlohmann::json::parse(read.content, nullptr, false);
  } catch (const nlohmann::json::exception&) {
    // An exception thrown despite that ends in the same discarded state, so one test below covers
    // both.
    doc = nlohmann::json::value_t::discarded;
  }
  if (doc.is_discarded() || !doc.is_object()) {
    sf::log::Error(file.string() + ": not a JSON object; developer switches stay off");
    return;
  }
  const auto grant = doc.find("grantTestCoins");
  if (grant == doc.end()) return;
  // get<bool> throws on another type, so a value such as 1 or "true" must be turned away here.
  if (!grant->is_boolean()) {
    sf::log::Error(file.string() + ": \"grantTestCoins\" must be true or false; it stays off");
    return;
  }
  ProgressStoreHelper::grantTestCoins = grant->get<bool>();
  if (ProgressStoreHelper::grantTestCoins) sf::log::Warning("developer switch: every menu load sets Coins to 99999");
}

}  // namespace

void Configure(const std::string& assetsDir) {
  ReadIdentifiers();
  ReadDeveloperSwitches(std::filesystem::path(assetsDir) / "config" / "developer.json");
}

}  // namespace game

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/Registration.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "shell/AchivmentHelper.h"
#include "shell/ProgressStoreHelper.h"

namespace game {
namespace {

void ReadIdentifiers() {
  const sf::ServicesConfig& config = sf::services::Config();
  std::string* fields[] = {&AchivmentHelper::achiv1, &AchivmentHelper::achiv2, &AchivmentHelper::achiv3,
                           &AchivmentHelper::achiv4, &AchivmentHelper::achiv5, &AchivmentHelper::achiv6,
                           &AchivmentHelper::achiv7};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i < config.achievements.size()) *fields[i] = config.achievements[i].id;
  }
  AchivmentHelper::leaderboard = config.leaderboard.id;
}

void ReadDeveloperSwitches(const std::filesystem::path& file) {
  ProgressStoreHelper::grantTestCoins = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::ifstream in(file);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    sf::log::Error(file.string() + ": not a JSON object; developer switches stay off");
    return;
  }
  const auto grant = doc.find("grantTestCoins");
  if (grant == doc.end()) return;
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

/*
 * Connects the game to the games service: Start signs the player in, the two buttons open the
 * service's own screens, and GetAchivment reports an unlock and shows a note once the service
 * confirms it.
 */
#include "shell/AchivmentHelper.h"

#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "shell/Notes.h"

namespace game {

std::string AchivmentHelper::achiv1;
std::string AchivmentHelper::achiv2;
std::string AchivmentHelper::achiv3;
std::string AchivmentHelper::achiv4;
std::string AchivmentHelper::achiv5;
std::string AchivmentHelper::achiv6;
std::string AchivmentHelper::achiv7;
std::string AchivmentHelper::leaderboard;

void AchivmentHelper::Describe(sf::TypeBuilder<AchivmentHelper>& t) {
  t.Method("LeaderBoardButton", &AchivmentHelper::LeaderBoardButton)
      .Method("AchivmentHelperButton", &AchivmentHelper::AchivmentHelperButton);
}

void AchivmentHelper::Start() {
  // The service is activated before sign-in is asked for; the empty callback means that the
  // outcome changes nothing here.
  sf::GamesService& games = sf::services::Games();
  games.Activate();
  games.Authenticate([](bool) {});
}

void AchivmentHelper::GetAchivment(const std::string& id) {
  // The callback keeps its own copy of the id, since the caller's string may be gone when the
  // answer comes.
  sf::services::Games().ReportProgress(id, 100.0, [id](bool success) {
    if (!success) return;
    sf::log::Info("You get achivment " + id);
    NoteAchievement(id);
  });
}

void AchivmentHelper::LeaderBoardButton() { sf::services::Games().ShowLeaderboardUI(); }

void AchivmentHelper::AchivmentHelperButton() { sf::services::Games().ShowAchievementsUI(); }

}  // namespace game

#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

/// Signs the player in to the games service when its scene starts, holds the
/// identifiers of the seven achievements and the leaderboard, and reports
/// achievements for the whole game through the static GetAchivment.
class AchivmentHelper : public sf::Component {
  SF_COMPONENT(AchivmentHelper)
  static void Describe(sf::TypeBuilder<AchivmentHelper>& t);

  void Start() override;

  /// Reports the achievement `id` as fully unlocked. Returns at once; on success the
  /// log gets "You get achivment <id>". Works in every scene.
  static void GetAchivment(const std::string& id);

  void LeaderBoardButton();
  void AchivmentHelperButton();

  /// Games-service identifiers, set once at start-up from the service settings.
  static std::string achiv1;  ///< first purchase in the upgrade shop
  static std::string achiv2;  ///< first arcade win
  static std::string achiv3;  ///< first deathmatch win
  static std::string achiv4;  ///< the link in the main menu
  static std::string achiv5;  ///< first time in the Emerald+ league
  static std::string achiv6;  ///< first time hurt by water
  static std::string achiv7;  ///< the secret
  static std::string leaderboard;
};

}  // namespace game

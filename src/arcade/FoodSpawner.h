#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

/// Drops food at random x positions at a fixed interval, counts what the hero eats,
/// releases the T-Rex waves at their counts and wins the level at the target.
class FoodSpawner : public sf::Component {
  SF_COMPONENT(FoodSpawner)
  static void Describe(sf::TypeBuilder<FoodSpawner>& t);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// A piece of food goes this long after it was dropped, eaten or not, s.
  static constexpr float kFoodLifetime = 10.0f;

  sf::TemplateRef _food = nullptr;
  sf::GameObject* WinPanel = nullptr;
  sf::GameObject* PlayPanel = nullptr;
  float minX = -10.0f;
  float maxX = 10.0f;
  float _interval = 1.0f;
  sf::Label* _foodCountText = nullptr;
  sf::GameObject* TrexWave = nullptr;
  sf::TemplateRef TRex = nullptr;
  sf::TemplateRef TRex2 = nullptr;
  int _prizeCoins1 = 0;
  int _prizeCoins2 = 0;
  sf::Label* coinsText = nullptr;
  bool Wave1 = false;
  bool Wave2 = false;
  bool Wave3 = false;
  sf::audio::AudioSource* _as = nullptr;
  int winCount = 0;
  bool once = false;

  /// The food count of the current level.
  static int num;
  /// The current level has been won; spawners stop at it.
  static bool win;

 private:
  sf::Routine foodSpawner_();
  sf::Routine wave1_();
  sf::Routine wave2_();
  sf::Routine wave3_();
  sf::Routine Wave(std::vector<float> gaps);
  void Enemy();
};

}  // namespace game

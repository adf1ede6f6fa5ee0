/*
 * Runs an arcade level around one food count, which Food raises and this component reads. Start
 * picks the enemy template and the target and launches the drop coroutine, which restarts itself
 * until win is set. Update refreshes the label, ends the level once the count reaches winCount and
 * starts the waves at their thresholds. The count and the win flag are static and outlive the
 * component, so OnDisable clears them for the next level.
 */
#include "arcade/FoodSpawner.h"

#include <string>

#include "arcade/ArcadeChoose.h"
#include "cosmetics/EnemyPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/ProgressStore.h"
#include "shell/AchivmentHelper.h"
#include "shell/Wallet.h"

namespace game {

int FoodSpawner::num = 0;
bool FoodSpawner::win = false;

void FoodSpawner::Describe(sf::TypeBuilder<FoodSpawner>& t) {
  t.Field("_food", &FoodSpawner::_food)
      .Field("WinPanel", &FoodSpawner::WinPanel)
      .Field("PlayPanel", &FoodSpawner::PlayPanel)
      .Field("minX", &FoodSpawner::minX)
      .Field("maxX", &FoodSpawner::maxX)
      .Field("_interval", &FoodSpawner::_interval).Check(sf::checks::Positive())
      .Field("_foodCountText", &FoodSpawner::_foodCountText)
      .Field("TrexWave", &FoodSpawner::TrexWave)
      .Field("TRex", &FoodSpawner::TRex)
      .Field("TRex2", &FoodSpawner::TRex2)
      .Field("_prizeCoins1", &FoodSpawner::_prizeCoins1).Check(sf::checks::AtLeast(0))
      .Field("_prizeCoins2", &FoodSpawner::_prizeCoins2).Check(sf::checks::AtLeast(0))
      .Field("coinsText", &FoodSpawner::coinsText)
      .Field("Wave1", &FoodSpawner::Wave1)
      .Field("Wave2", &FoodSpawner::Wave2)
      .Field("Wave3", &FoodSpawner::Wave3)
      .Field("winCount", &FoodSpawner::winCount).Check(sf::checks::Positive())
      .Field("once", &FoodSpawner::once);
}

void FoodSpawner::Start() {
  // Enemy() reads TRex alone, so the skin is settled here by overwriting that field.
  if (EnemyPanel::BlueSkin && ArcadeChoose::MediumMode) TRex = TRex2;
  if (EnemyPanel::OrangeSkin && ArcadeChoose::HardMode) TRex = TRex2;
  sf::store::Get().Save();
  _as = Object().GetComponent<sf::audio::AudioSource>();
  if (_foodCountText) _foodCountText->text = std::to_string(num);
  StartRoutine(foodSpawner_());
  // The two modes replace the configured winCount; with neither on, the configured value stands.
  if (ArcadeChoose::MediumMode) winCount = 100;
  else if (ArcadeChoose::HardMode) winCount = 200;
}

sf::Routine FoodSpawner::foodSpawner_() {
  if (win) co_return;
  const float x = sf::random::Range(minX, maxX);
  const float y = GetTransform().Position().y;
  if (_food) {
    sf::World& world = GetWorld();
    // Removal is scheduled at the drop, so uneaten pieces do not pile up: with one drop per
    // second, about ten exist at a time.
    world.Destroy(world.Instantiate(*_food, sf::Vec3{x, y, 0.0f}), kFoodLifetime);
  }
  co_await sf::Wait{_interval};
  // The next pass tests win before it drops anything, so a win during the wait prevents another
  // piece.
  StartRoutine(foodSpawner_());
}

void FoodSpawner::Update() {
  if (_foodCountText) _foodCountText->text = std::to_string(num);
  // Once the target is reached this branch runs on every frame; the stored flag and `once` guard
  // the parts that must happen a single time.
  if (num >= winCount) {
    sf::ProgressStore& store = sf::store::Get();
    // The flag lives in the store, so the achievement is granted once across runs, while `once`
    // covers this component only.
    if (store.GetInt("firstAwin", 0) == 0) {
      AchivmentHelper::GetAchivment(AchivmentHelper::achiv2);
      store.SetInt("firstAwin", 1);
    }
    win = true;
    if (!once) {
      once = true;
      sf::World& world = GetWorld();
      // Turns off the hero's box and makes its body static, so physics no longer moves it after
      // the win.
      if (sf::GameObject* hero = world.Find("Player"))
        if (auto* box = hero->GetComponent<sf::physics::BoxCollider2D>()) box->SetEnabled(false);
      if (sf::GameObject* hero = world.Find("Player"))
        if (auto* body = hero->GetComponent<sf::physics::Rigidbody2D>())
          body->SetBodyType(sf::physics::BodyType::Static);
      // Medium mode pays the first prize; every other case pays the second.
      const int coins = AddToBalance("Coins", ArcadeChoose::MediumMode ? _prizeCoins1 : _prizeCoins2);
      store.Save();
      if (coinsText) coinsText->text = std::to_string(coins);
    }
    if (PlayPanel) PlayPanel->SetActive(false);
    if (WinPanel) WinPanel->SetActive(true);
  }
  if (ArcadeChoose::MediumMode) {
    // In medium mode the waves come at 35 and 75 pieces. The comparison still holds if several
    // pieces are counted between two frames, and the flags keep a wave from starting again.
    if (!Wave1 && num > 34) {
      Wave1 = true;
      StartRoutine(wave1_());
    }
    if (!Wave2 && num > 74) {
      Wave2 = true;
      StartRoutine(wave2_());
    }
  }
  if (ArcadeChoose::HardMode) {
    // In hard mode the waves come at 45, 80 and 146 pieces.
    if (!Wave1 && num > 44) {
      Wave1 = true;
      StartRoutine(wave1_());
    }
    if (!Wave2 && num >= 80) {
      Wave2 = true;
      StartRoutine(wave2_());
    }
    if (!Wave3 && num > 145) {
      Wave3 = true;
      StartRoutine(wave3_());
    }
  }
}

void FoodSpawner::Enemy() {
  if (!TRex || !TrexWave) return;
  sf::World& world = GetWorld();
  world.Destroy(world.Instantiate(*TRex, TrexWave->GetTransform().Position()), 15.0f);
}

// Each wave plays the wave sound, then makes an enemy, waits the next gap, makes the
// next enemy and so on: one enemy more than there are gaps.
sf::Routine FoodSpawner::Wave(std::vector<float> gaps) {
  if (_as) _as->Play();
  Enemy();
  // The vector is taken by value so that the coroutine owns it across the waits; a reference to
  // the temporary passed by wave1_ would dangle after the first one.
  for (float gap : gaps) {
    co_await sf::Wait{gap};
    Enemy();
  }
}

sf::Routine FoodSpawner::wave1_() { return Wave({0.5f}); }

// Three gaps make four enemies, at 0, 0.5, 1.3 and 3.1 s from the start of the wave.
sf::Routine FoodSpawner::wave2_() { return Wave({0.5f, 0.8f, 1.8f}); }

sf::Routine FoodSpawner::wave3_() { return Wave({0.5f, 0.8f, 1.8f, 1.0f}); }

void FoodSpawner::OnDisable() {
  num = 0;
  win = false;
}

}  // namespace game

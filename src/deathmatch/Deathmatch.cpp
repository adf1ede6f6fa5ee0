#include "deathmatch/Deathmatch.h"

#include <string>

#include "deathmatch/Leagues.h"
#include "platform/core/GameObject.h"
#include "platform/store/ProgressStore.h"
#include "shell/PanelParts.h"
#include "shell/Wallet.h"

namespace game {

bool Deathmatch::RainModePvp = false;
bool Deathmatch::DifficultPvpHard = false;

void Deathmatch::Describe(sf::TypeBuilder<Deathmatch>& t) {
  t.Field("_trophyText", &Deathmatch::_trophyText)
      .Field("_coinsText", &Deathmatch::_coinsText)
      .Field("_leagueText", &Deathmatch::_leagueText)
      .Field("_leagueToNext", &Deathmatch::_leagueToNext)
      .Field("_gemText", &Deathmatch::_gemText)
      .Field("LeagueButton", &Deathmatch::LeagueButton)
      .Field("RainButton", &Deathmatch::RainButton)
      .Field("ChangeButton", &Deathmatch::ChangeButton)
      .Field("_textInfo", &Deathmatch::_textInfo)
      .Field("colorB", &Deathmatch::colorB)
      .Field("colorG", &Deathmatch::colorG)
      .Field("colorC", &Deathmatch::colorC)
      .Field("colorCh", &Deathmatch::colorCh)
      .Field("colorE", &Deathmatch::colorE)
      .Field("_onceShow", &Deathmatch::_onceShow)
      .Field("_bronzeLeague", &Deathmatch::_bronzeLeague)
      .Field("_goldenLeague", &Deathmatch::_goldenLeague)
      .Field("_crystalLeague", &Deathmatch::_crystalLeague)
      .Field("_championLeague", &Deathmatch::_championLeague)
      .Field("_emeraldLeague", &Deathmatch::_emeraldLeague)
      .Field("unlock", &Deathmatch::unlock)
      .Field("nounlock", &Deathmatch::nounlock)
      .Field("_nextGemssReward", &Deathmatch::_nextGemssReward).Check(sf::checks::AtLeast(0))
      .Field("_gemReward", &Deathmatch::_gemReward).Check(sf::checks::AtLeast(0))
      .Method("ShowInfo", &Deathmatch::ShowInfo)
      .Method("Rain", &Deathmatch::Rain)
      .Method("ChangeDifficult", &Deathmatch::ChangeDifficult);
}

void Deathmatch::Start() {
  sf::ProgressStore& store = sf::store::Get();
  ShowBalances();

  // The toggles show the flags as the next match will read them, also when they were
  // set on an earlier visit of the lobby.
  ShowRainToggle();
  ShowDifficultyToggle();

  const int league = store.GetInt("League", 0);
  if (league >= 0 && league < static_cast<int>(leagues::kLeagues.size())) {
    const leagues::League& row = leagues::kLeagues[static_cast<std::size_t>(league)];
    const sf::SpriteRef* badges[] = {&_bronzeLeague,   &_goldenLeague,  &_crystalLeague,
                                     &_championLeague, &_emeraldLeague, &_emeraldLeague};
    const sf::Color* colours[] = {&colorB, &colorG, &colorC, &colorCh, &colorE, &colorE};
    SetImageSprite(LeagueButton, *badges[league]);
    if (_leagueText) {
      _leagueText->text = row.name;
      _leagueText->colour = *colours[league];
    }
    if (_leagueToNext) _leagueToNext->text = row.range;
    if (row.nextReward) _nextGemssReward = row.nextReward;
    topLeague_ = league == leagues::kTopLeague;

    // Only the league the lobby finds the player in pays: one passed between two
    // visits is skipped for good.
    if (row.rewardKey) {
      _gemReward = row.reward;
      if (store.GetInt(row.rewardKey, 0) == 0) {
        AddToBalance("Gem", _gemReward);
        store.SetInt(row.rewardKey, 1);
        ShowBalances();
      }
    }
  }
  store.Save();
}

// The menu's other panels and buttons spend and credit coins while the lobby waits
// behind them, so its labels follow the store rather than keep what the start saw.
void Deathmatch::Update() { ShowBalances(); }

void Deathmatch::ShowBalances() {
  const sf::ProgressStore& store = sf::store::Get();
  coinsShown_.Show(_coinsText, store.GetInt("Coins", 0));
  trophiesShown_.Show(_trophyText, store.GetInt("Trophy", 0));
  gemsShown_.Show(_gemText, store.GetInt("Gem", 0));
}

void Deathmatch::ShowInfo() {
  if (_onceShow) return;
  _onceShow = true;
  if (auto* label = _textInfo ? _textInfo->GetComponent<sf::Label>() : nullptr)
    label->text = topLeague_ ? std::string(kTopLeagueText) : "Next reward " + _nextGemssReward + " gems";
  StartRoutine(_showInfo());
}

sf::Routine Deathmatch::_showInfo() {
  co_await sf::Wait{kInfoSeconds};
  _onceShow = false;
  if (auto* label = _textInfo ? _textInfo->GetComponent<sf::Label>() : nullptr) label->text = "";
}

void Deathmatch::Rain() {
  RainModePvp = !RainModePvp;
  ShowRainToggle();
}

void Deathmatch::ChangeDifficult() {
  DifficultPvpHard = !DifficultPvpHard;
  ShowDifficultyToggle();
}

void Deathmatch::ShowRainToggle() { SetImageSprite(RainButton, RainModePvp ? unlock : nounlock); }

// The difficulty button uses the two pictures the other way round from rain: the
// hard bot shows `nounlock`.
void Deathmatch::ShowDifficultyToggle() {
  SetImageSprite(ChangeButton, DifficultPvpHard ? nounlock : unlock);
  if (!ChangeButton) return;
  for (sf::GameObject* child : ChangeButton->Children()) {
    if (auto* label = child->GetComponentInChildren<sf::Label>()) {
      label->text = DifficultPvpHard ? "Hard" : "Medium";
      return;
    }
  }
}

}  // namespace game

/*
 * BuySkin either spends gems on a skin or moves the choice to an owned one, so a new skin takes
 * two presses to wear: one to buy, one to choose. Ownership goes to the progress store, and the
 * choice stays in the static flags, which BuySkin changes together so that one is true. Start and
 * BuySkin redraw the marks through ShowMarks, and Update keeps the gem label current.
 */
#include "cosmetics/SkinsPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/ProgressStore.h"
#include "shell/Notes.h"
#include "shell/PanelParts.h"
#include "shell/Wallet.h"

namespace game {

bool SkinsPanel::def = true;
bool SkinsPanel::sk1 = false;
bool SkinsPanel::sk2 = false;
bool SkinsPanel::sk3 = false;
bool SkinsPanel::sk4 = false;
bool SkinsPanel::sk5 = false;

namespace {

std::string SkinKey(int n) { return "SK" + std::to_string(n); }

// Lists filled in through Describe may be shorter than the skin count; a missing entry yields
// `otherwise` instead of an out-of-range read.
template <class T>
T Entry(const std::vector<T>& list, int index, T otherwise) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : otherwise;
}

}  // namespace

void SkinsPanel::Describe(sf::TypeBuilder<SkinsPanel>& t) {
  t.Field("_succesBuy", &SkinsPanel::_succesBuy)
      .Field("_errorBuy", &SkinsPanel::_errorBuy)
      .Field("prize", &SkinsPanel::prize)
      .Field("prizeGem", &SkinsPanel::prizeGem).Check(sf::checks::AtLeast(0))
      .Field("ChooseSkin", &SkinsPanel::ChooseSkin)
      .Field("_gemText", &SkinsPanel::_gemText)
      .Field("_choose", &SkinsPanel::_choose)
      .Field("_nochoose", &SkinsPanel::_nochoose)
      .Method("BuySkin", &SkinsPanel::BuySkin);
}

// There is no range check, so n must be in 1..5; BuySkin rejects other numbers before it gets
// here.
bool& SkinsPanel::Flag(int n) {
  bool* flags[] = {&sk1, &sk2, &sk3, &sk4, &sk5};
  return *flags[n - 1];
}

// `def` is not consulted: the default skin is simply the case where none of the five flags is set.
int SkinsPanel::Chosen() {
  for (int n = 1; n <= kSkins; ++n)
    if (Flag(n)) return n;
  return 0;
}

void SkinsPanel::Start() {
  _audioSource = Object().GetComponent<sf::audio::AudioSource>();
  const sf::ProgressStore& store = sf::store::Get();
  for (int n = 1; n <= kSkins; ++n) {
    if (store.GetInt(SkinKey(n), 0) == 1) {
      SetShown(Entry(prize, n - 1, static_cast<sf::GameObject*>(nullptr)), false);
      SetShown(Entry(ChooseSkin, n, static_cast<sf::GameObject*>(nullptr)), true);
    }
  }
  // The marks and the balance show the skin the next game will use and the gems the
  // store holds, also when they changed on an earlier visit.
  ShowMarks();
  ShowGems();
}

void SkinsPanel::BuySkin(int numberSkin) {
  if (numberSkin == 0) {
    Play(_succesBuy);
    for (int n = 1; n <= kSkins; ++n) Flag(n) = false;
    def = true;
    ShowMarks();
    return;
  }
  if (numberSkin < 1 || numberSkin > kSkins) return;

  sf::ProgressStore& store = sf::store::Get();
  const std::string key = SkinKey(numberSkin);
  const int owned = store.GetInt(key, 0);
  if (owned == 0) {
    // Prices and tags start at skin 1 but marks start at the default skin, so skin 3 uses
    // prizeGem[2], prize[2] and ChooseSkin[3].
    const int price = Entry(prizeGem, numberSkin - 1, 0);
    sf::GameObject* tag = Entry(prize, numberSkin - 1, static_cast<sf::GameObject*>(nullptr));
    if (!TrySpend("Gem", price)) {
      Play(_errorBuy);
      NoteNotEnough("Gem", tag);
      return;
    }
    ShowGems();
    Play(_succesBuy);
    NoteBought("Skin");
    store.SetInt(key, 1);
    // Saved only after the ownership entry is set, so that the save includes it.
    store.Save();
    SetShown(tag, false);
    // Bought, not chosen: its mark shows it can now be worn.
    SetShown(Entry(ChooseSkin, numberSkin, static_cast<sf::GameObject*>(nullptr)), true);
    // The choice has not moved, so the new skin's mark gets the `_nochoose` picture.
    ShowMarks();
  } else if (owned == 1) {
    Play(_succesBuy);
    // One pass sets the wanted flag and clears the other four, so no earlier choice stays on
    // beside it.
    for (int n = 1; n <= kSkins; ++n) Flag(n) = n == numberSkin;
    def = false;
    ShowMarks();
  }
}

// The lobby pays its league rewards while this panel waits behind it.
void SkinsPanel::Update() { ShowGems(); }

void SkinsPanel::ShowMarks() {
  const int chosen = Chosen();
  for (int i = 0; i < static_cast<int>(ChooseSkin.size()); ++i)
    SetImageSprite(ChooseSkin[static_cast<std::size_t>(i)], i == chosen ? _choose : _nochoose);
}

void SkinsPanel::ShowGems() {
  gemsShown_.Show(_gemText, sf::store::Get().GetInt("Gem", 0));
}

void SkinsPanel::Play(const sf::SoundRef& clip) {
  if (_audioSource) _audioSource->PlayOneShot(clip);
}

}  // namespace game

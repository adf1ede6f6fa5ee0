/*
 * Builds the achievements and leaderboard screens from the config's entries and the service's own
 * records. Both follow the same path: close the former screen, make a root with a ServiceOverlay,
 * fill a card with labels, add a close button and keep the root's id in overlay_. The records are
 * read while building, so a later unlock or score shows when the screen is opened again.
 */
#include "platform/services/LocalGamesService.h"

#include "platform/services/Overlay.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widgets.h"

// The two screens of the local games service, built as UI objects over the game.
namespace sf {

namespace {

constexpr Color kCardColour{0.12f, 0.14f, 0.22f, 0.97f};
constexpr Color kTitleColour{1.0f, 0.86f, 0.35f, 1.0f};
constexpr Color kTextColour{0.95f, 0.95f, 0.97f, 1.0f};
constexpr Color kDimTextColour{0.68f, 0.70f, 0.78f, 1.0f};
constexpr Color kUnlockedColour{0.40f, 0.90f, 0.45f, 1.0f};
constexpr Color kLockedColour{0.55f, 0.55f, 0.60f, 1.0f};
constexpr Color kButtonColour{0.85f, 0.30f, 0.30f, 1.0f};

constexpr float kCardWidth = 1400.0f;
// The distance from one row to the next; the row itself is 8 less, which leaves a gap.
constexpr float kRowHeight = 104.0f;
// Leaves room for the title, which starts at 30 and is 80 high.
constexpr float kRowsTop = 140.0f;

// The button is directed at the ServiceOverlay on `root`, so callers add that component as well as
// the card.
void AddCloseButton(World& world, GameObject& root, GameObject& card, float top) {
  services::overlay::MakeButton(world, card, "CloseButton", "Close", {0, top}, {320, 84}, kButtonColour, root,
                                std::string(ServiceOverlay::kTypeName), "Close", "Escape");
}

}  // namespace

GameObject* LocalGamesService::Overlay() const {
  // The screen can be destroyed without overlay_ being reset, so a stored id alone does not prove
  // that one is showing.
  GameObject* o = overlay_ ? world_.Resolve(overlay_) : nullptr;
  return o && !o->IsDestroyed() ? o : nullptr;
}

void LocalGamesService::CloseOverlay() {
  if (GameObject* o = Overlay()) world_.Destroy(*o);
  // Reset even when the object was already gone, so no stale id remains.
  overlay_ = 0;
}

void LocalGamesService::ShowAchievementsUI() {
  using namespace services::overlay;
  CloseOverlay();
  // The 130 holds the gap of 24, the button's 84 and a margin of 22. Three achievements give 140 +
  // 312 + 130 = 582, with the button from 476 to 560.
  const float height = kRowsTop + kRowHeight * static_cast<float>(config_.achievements.size()) + 130.0f;
  GameObject& root = MakeRoot(world_, kAchievementsOverlay);
  root.AddComponent<ServiceOverlay>();
  GameObject& card = MakeCard(world_, root, {kCardWidth, height}, kCardColour);
  MakeLabel(world_, card, "Title", "Achievements", {0, 30}, {kCardWidth - 80, 80}, 64.0f, kTitleColour);

  float y = kRowsTop;
  int index = 1;
  for (const GamesEntry& a : config_.achievements) {
    const bool unlocked = IsUnlocked(a.id);
    // Rows are numbered from 1 in config order, so their names depend on position and not on the
    // achievement's id.
    GameObject& row = world_.CreateObject("Achievement" + std::to_string(index++), &card);
    UiRect& rect = row.AddComponent<UiRect>();
    rect.anchor = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.offset = {0, y};
    rect.size = {kCardWidth - 120, kRowHeight - 8};
    // Measured from the row's middle, the text is 960 wide and ends at 320, just short of the
    // state label, which starts at 340.
    MakeLabel(world_, row, "Title", a.title, {-160, 0}, {kCardWidth - 440, 48}, 40.0f,
              unlocked ? kTextColour : kDimTextColour, "left")
        .GetComponent<Label>()
        ->bold = true;
    MakeLabel(world_, row, "Description", a.description, {-160, 50}, {kCardWidth - 440, 40}, 30.0f, kDimTextColour,
              "left");
    MakeLabel(world_, row, "State", unlocked ? "Unlocked" : "Locked", {480, 20}, {280, 48}, 36.0f,
              unlocked ? kUnlockedColour : kLockedColour, "right");
    y += kRowHeight;
  }
  // After the loop y is where the next row would have started, so the button follows the list
  // whatever its length.
  AddCloseButton(world_, root, card, y + 24);
  overlay_ = root.Id();
}

void LocalGamesService::ShowLeaderboardUI() {
  using namespace services::overlay;
  CloseOverlay();
  const GamesEntry& board = config_.leaderboard;
  const Score s = ScoreOf(board.id);
  GameObject& root = MakeRoot(world_, kLeaderboardOverlay);
  root.AddComponent<ServiceOverlay>();
  GameObject& card = MakeCard(world_, root, {1000, 620}, kCardColour);
  MakeLabel(world_, card, "Title", board.title, {0, 30}, {920, 80}, 64.0f, kTitleColour);
  MakeLabel(world_, card, "Description", board.description, {0, 120}, {920, 44}, 32.0f, kDimTextColour);
  // The count decides, not the best score, so a posted score of 0 is shown as a score.
  if (s.posted == 0) {
    MakeLabel(world_, card, "Empty", "No score posted yet", {0, 240}, {920, 60}, 44.0f, kTextColour);
  } else {
    MakeLabel(world_, card, "Best", "Best: " + std::to_string(s.best), {0, 210}, {920, 60}, 48.0f, kUnlockedColour);
    MakeLabel(world_, card, "Latest", "Latest: " + std::to_string(s.latest), {0, 290}, {920, 60}, 44.0f, kTextColour);
    MakeLabel(world_, card, "Posted", "Scores posted: " + std::to_string(s.posted), {0, 360}, {920, 44}, 32.0f,
              kDimTextColour);
  }
  // Fixed at 480, below the last label of the longer variant, which ends at 404.
  AddCloseButton(world_, root, card, 480);
  overlay_ = root.Id();
}

}  // namespace sf

#include <gtest/gtest.h>

#include <algorithm>

#include "arcade/AutopilotView.h"

namespace game::test {
namespace {

using autopilot::Box;
using autopilot::View;

bool HasFood(const View& view, sf::ObjectId id) {
  return std::any_of(view.food.begin(), view.food.end(), [id](const autopilot::FoodPiece& p) { return p.id == id; });
}

// A novice knows only what the camera shows: food beyond the sides or well above the
// top, enemies wholly beyond a side, and the dragon spawner's clock are forgotten.
TEST(AutopilotNoviceView, KeepsWhatTheScreenShows) {
  View view;
  view.screenMin = {-10.0f, -2.0f};
  view.screenMax = {10.0f, 10.0f};
  view.dragons = true;
  struct Piece {
    sf::ObjectId id;
    sf::Vec2 at;
    bool kept;
  };
  const Piece pieces[] = {
      {1, {0.0f, 1.0f}, true},     // in the middle
      {2, {-9.9f, 5.0f}, true},    // at the left edge
      {3, {10.1f, 5.0f}, false},   // just past the right edge
      {4, {-12.0f, 0.5f}, false},  // off to the left
      {5, {3.0f, 10.4f}, true},    // falling in at the top
      {6, {3.0f, 13.0f}, false},   // still high above it
  };
  for (const Piece& p : pieces) view.food.push_back({p.id, p.at});
  // Enemies count while any part of their box shows.
  view.walkers.push_back({Box{{10.5f, 1.0f}, {0.85f, 0.6f}}, -6.0f, false});  // its front edge shows
  view.walkers.push_back({Box{{14.0f, 1.0f}, {0.85f, 0.6f}}, -6.0f, false});  // still off screen
  view.walkers.push_back({Box{{-11.2f, 8.0f}, {0.95f, 0.4f}}, -9.0f, true});  // a dragon gone by

  autopilot::KeepOnScreen(view);

  for (const Piece& p : pieces) EXPECT_EQ(HasFood(view, p.id), p.kept) << "piece " << p.id;
  ASSERT_EQ(view.walkers.size(), 1u);
  EXPECT_FLOAT_EQ(view.walkers[0].box.centre.x, 10.5f);
  EXPECT_FALSE(view.dragons);
}

}  // namespace
}  // namespace game::test

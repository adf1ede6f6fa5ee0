#pragma once

namespace game {

/// Tells the progress store which values its keys may hold (balances and counts from 0
/// up, the league 0..5, bought and one-time marks 0 or 1), so that a file with a
/// negative balance or a mark of 2 loses that key on load instead of showing it.
void RegisterStoreKeyRanges();

}  // namespace game

#pragma once

#include "platform/input/InputScenario.h"
#include "platform/ui/UiScenarioCommands.h"

namespace sf::input {

/// Adds `stick` and `key` to the scenario runner (process-wide; see InputScenario.h).
/// Header-only like the UI's: the app calls it, together with
/// ui::RegisterScenarioCommands.
inline void RegisterScenarioCommands() {
  ui::detail::AddScenarioCommands(scenario::Commands(), &scenario::Check, &scenario::Run);
}

}  // namespace sf::input

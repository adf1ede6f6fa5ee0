#pragma once

#include <string>
#include <string_view>

#include "platform/app/ScenarioRunner.h"
#include "platform/scenario/Paths.h"

// The scenario runner's own commands, split by what they work on. Internal to the app.
namespace sf::app::detail {

/// scene, wait, frames, seed, store, flags, log, kill, quit.
void AddEngineCommands();
/// objects, counts, active, fields, calls, spawn, move, position.
void AddObjectCommands();

using scenario::CheckComparison;
using scenario::CheckCount;
using scenario::CheckValue;
using scenario::CompareValues;
using scenario::Expect;
using scenario::FormatValue;
using scenario::IsComparison;
using scenario::KindName;
using scenario::ParseBool;
using scenario::ParseFloat;
using scenario::ParseInt;
using scenario::ParseValue;

}  // namespace sf::app::detail

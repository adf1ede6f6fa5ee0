#pragma once

#include <string>
#include <string_view>

#include "platform/app/ScenarioRunner.h"

// The scenario runner's own commands, split by what they work on. Internal to the app.
namespace sf::app::detail {

/// scene, wait, frames, seed, store, flags, log, kill, quit.
void AddEngineCommands();
/// objects, counts, active, fields, calls, spawn, move, position.
void AddObjectCommands();

/// "wrong number of words" unless `args` has between `min` and `max` words.
std::string CheckCount(const ScenarioArgs& args, std::size_t min, std::size_t max);
/// Reads word `i` as a scenario value, or returns why not.
std::string CheckValue(const ScenarioArgs& args, std::size_t i);
/// Word `i` must be one of == != < <= > >=.
std::string CheckComparison(const ScenarioArgs& args, std::size_t i);
/// "expected WHAT OP VALUE, got ACTUAL" when the comparison fails, else empty; a value
/// of a kind that cannot be compared is reported as got "X (a string)".
CommandResult Expect(const std::string& what, const Value& actual, std::string_view op, const Value& expected);

}  // namespace sf::app::detail

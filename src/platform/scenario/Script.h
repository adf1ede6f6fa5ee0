#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"

namespace sf::scenario {

/// One word of a scenario line; a quoted string is one word with its quotes removed.
struct ScenarioWord {
  std::string text;
  bool quoted = false;
};

/// One command of a scenario: its words and its line number in the file (from 1).
struct ScenarioLine {
  int number = 0;
  std::vector<ScenarioWord> words;
};

/// A problem found while reading a script, at a line (from 1).
struct ScenarioProblem {
  int line = 0;
  std::string message;
};

/// Splits a script into command lines. Words are separated by spaces or tabs; `#`
/// outside quotes starts a comment; strings are in double quotes with \" and \\ as the
/// only escapes. Blank and comment-only lines are left out. Returns false, with one
/// problem per bad line, for an unterminated quote, an unknown escape or a quote glued
/// to other text.
bool SplitScenario(std::string_view text, std::vector<ScenarioLine>& lines, std::vector<ScenarioProblem>& problems);

/// Reads a whole decimal int ("-3", "+7"); nothing for anything else or out of range.
std::optional<int> ParseInt(std::string_view text);
/// Reads a whole decimal number of up to 64 bits (scores); nothing for anything else.
std::optional<long long> ParseLong(std::string_view text);
/// Reads a whole decimal number from 0 to 2^64-1 (seeds); nothing for a sign or anything else.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);
/// Reads a finite decimal number ("0.5", "-1", "2e-3"); nothing for anything else.
std::optional<float> ParseFloat(std::string_view text);
/// Reads "true" or "false".
std::optional<bool> ParseBool(std::string_view text);

/// A scenario value: a quoted word is a string, true/false a bool, a whole number an
/// int, any other number a float. A bare word that is none of these is refused (nothing)
/// so that a missing quote is caught.
std::optional<Value> ParseValue(const ScenarioWord& word);

/// Whether `op` is one of == != < <= > >=.
bool IsComparison(std::string_view op);
/// Compares `actual OP expected`. Numbers (ints and floats mix) compare numerically,
/// == and != with a tolerance of 1e-4 times the larger of 1 and |expected| when either
/// side is a float; bools and strings take only == and !=. Nothing when the kinds or
/// the operator do not fit together.
std::optional<bool> CompareValues(const Value& actual, std::string_view op, const Value& expected);

/// A value as a scenario would write it: strings quoted, floats shortest.
std::string FormatValue(const Value& value);
/// "an int", "a float", "a bool" or "a string".
std::string_view KindName(const Value& value);

}  // namespace sf::scenario

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {
class World;
}

namespace sf::anim::scenario {

/// `expect anim PATH PARAM OP VALUE`: the Animator at PATH (any form of
/// sf::scenario::FindObjectAt, active or not) has parameter PARAM == or != VALUE ("true" or "false"). A trigger reads true
/// until a state change consumes it. Two read-only names compare text instead:
/// "@state" (the current state) and "@sprite" (the current frame's sprite).
/// Returns an empty string on success, or a message saying what was wrong.
std::string ExpectAnim(World& world, std::string_view path, std::string_view param, std::string_view op,
                       std::string_view value);

/// Checks a whole line before the run: word count, PATH form, comparison, a value of
/// true or false for a parameter. Empty when well-formed.
std::string Check(const std::vector<std::string>& words);
/// Runs the check from its words, e.g. {"expect", "anim", "Hero", "Jump", "==", "false"}.
std::string Run(World& world, const std::vector<std::string>& words);
/// Adds `expect anim` to the scenario command table (process-wide).
void RegisterCommands();

/// Whether `words` is a command Run knows (by its first words).
bool Handles(const std::vector<std::string>& words);

}  // namespace sf::anim::scenario

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scenario/Commands.h"

namespace sf {
class World;
}

namespace sf::ui {

class UiSystem;

/// Scenario commands on the UI, for the scenario runner. Each returns an empty string
/// on success, or a message naming the object and what was wrong. PATH is any form of
/// sf::scenario::FindObjectAt ("Name", "Root/Child/Name", "Type.field").
namespace scenario {

/// `press PATH [ARG]`: queues a press of the button at PATH, as a tap would (it runs in
/// the next button step). Fails for a missing object, a missing Button, or a button that
/// is hidden, inactive, not interactable or under a modal panel. ARG replaces the bound
/// argument: a whole number for an int operation, any text for a string operation;
/// a button without an argument-taking operation refuses it.
std::string Press(World& world, std::string_view path, const std::optional<std::string>& argument);

/// `expect text PATH OP "TEXT"`: the Label's text compared by OP: "==", "!=" or "contains".
std::string ExpectText(World& world, std::string_view path, std::string_view op, std::string_view text);
/// `expect colour PATH R G B A`: the Label's text colour, each channel within 0.0025.
std::string ExpectColour(World& world, std::string_view path, Color colour);
/// `expect sprite PATH NAME`: the Image's sprite name ("" for none).
std::string ExpectSprite(World& world, std::string_view path, std::string_view sprite);
/// `expect slider PATH OP NUMBER`: the Slider's value compared by OP: "==" (within
/// 1e-5 of the larger of 1 and |NUMBER|), "!=", "<", "<=", ">", ">=".
std::string ExpectSlider(World& world, std::string_view path, std::string_view op, float number);

/// `expect toast "TEXT"`: a toast showing now contains TEXT.
std::string ExpectToast(World& world, std::string_view text);
/// `expect focus PATH`: the keyboard and gamepad focus is on the button at PATH.
std::string ExpectFocus(World& world, std::string_view path);
/// `expect no toast`: no toast is showing.
std::string ExpectNoToast(World& world);

/// One command for a runner's table: its name (its first words) and how it is written.
using CommandInfo = ::sf::scenario::CommandInfo;
/// press, expect text, expect colour, expect sprite, expect slider, expect toast,
/// expect no toast.
const std::vector<CommandInfo>& Commands();

/// Whether `words` (a whole line, quotes already taken off) is one of these commands.
bool Handles(const std::vector<std::string>& words);
/// Checks a whole line before the run: word count, comparisons, numbers. Empty when
/// well-formed, else what is wrong.
std::string Check(const std::vector<std::string>& words);

/// How a command went.
using Outcome = ::sf::scenario::Result;
/// Runs a whole line: Failed when an expectation does not hold (a missing object
/// included), Aborted when a press cannot be done, Malformed when Check would refuse it.
Outcome Run(World& world, const std::vector<std::string>& words);

/// Adds press, expect text, expect colour, expect sprite and expect slider to the
/// scenario command table (process-wide; the app calls it in scenario mode).
void RegisterCommands();

}  // namespace scenario
}  // namespace sf::ui

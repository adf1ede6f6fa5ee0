#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sf {
class World;
}

namespace sf::ui {

class UiSystem;

/// The world's UI system, added when it has none (headless runs and scenarios).
UiSystem& InstallUiSystem(World& world);

/// Scenario commands on the UI, for the scenario runner. Each returns an empty string
/// on success, or a message naming the object and what was wrong. Paths are
/// "Root/Child/Name" (see FindByPath).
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

/// Runs one of the commands above from its words, e.g. {"press", "Menu/Play"},
/// {"expect", "text", "Hud/Score", "==", "12"}. Numbers are checked strictly. Returns
/// the error, or empty; a word list that is none of these commands is an error too.
std::string Run(World& world, const std::vector<std::string>& words);
/// Reads a whole decimal number ("0.5", "-1", "2e-3"); false for anything else.
bool ParseNumber(std::string_view text, float& out);

/// Whether `words` is one of the commands Run knows (by its first words).
bool Handles(const std::vector<std::string>& words);

}  // namespace scenario
}  // namespace sf::ui

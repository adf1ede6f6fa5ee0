#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sf::settings {

/// Named bindings: an action ("left", "right", "up", "down", "jump", "attack", "pause")
/// to the names that work it. Key names are SDL key names ("Left", "A", "Space"); gamepad names are SDL
/// game controller button names ("dpleft", "a", "start"). The input module turns them
/// into codes; here they are only text.
using BindingTable = std::map<std::string, std::vector<std::string>>;

/// The player's settings, kept in the user's config folder between runs.
struct Settings {
  float musicVolume = 1.0f;    ///< 0..1.
  float effectsVolume = 1.0f;  ///< 0..1.
  bool fullscreen = false;
  BindingTable keys;
  BindingTable gamepad;

  /// Full volumes, windowed, the arrows and WASD, the d-pad; Space and A jump, J, Enter
  /// and X attack, Escape and Start pause.
  static Settings Defaults();
  bool operator==(const Settings&) const = default;
};

/// The settings file's text (JSON, version 1, pretty-printed, ends with a newline).
std::string ToJson(const Settings& settings);

/// Reads a settings file's text over the defaults: missing fields and missing actions
/// keep their defaults (less the names the file gives to other actions); volumes outside 0..1 are clamped and unknown fields ignored,
/// each with a line in `warnings`. A file that is not JSON, not an object, or has a
/// field of the wrong type is refused: false with `error` saying where, `out` untouched.
bool FromJson(std::string_view text, Settings& out, std::string& error, std::vector<std::string>& warnings);

}  // namespace sf::settings

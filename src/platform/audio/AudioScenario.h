#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {
class World;
}

namespace sf::audio::scenario {

/// Scenario checks on sound, for the scenario runner. Each returns an empty string on
/// success, or a message saying what was wrong. PATH is any form of
/// sf::scenario::FindObjectAt, active or not.

/// `expect sound CLIP`: CLIP was started (Play, PlayOneShot, playOnAwake) since the
/// last `expect sound CLIP`; the check forgets it, so the next one needs a new start.
/// Starts count even when the device is silent or the sound was dropped.
std::string ExpectSound(World& world, std::string_view clip);

/// `expect playing PATH BOOL`: the AudioSource at PATH is (true) or is not (false)
/// sounding: its clip or one of its one-shots.
std::string ExpectPlaying(World& world, std::string_view path, bool playing);

/// Runs one of the checks above from its words, e.g. {"expect", "sound", "jump"},
/// {"expect", "playing", "Music", "true"}. Returns the error, or empty.
std::string Run(World& world, const std::vector<std::string>& words);

/// Whether `words` is one of the commands Run knows (by its first words).
bool Handles(const std::vector<std::string>& words);

/// Checks a whole line before the run: word count, PATH form, true or false. Empty when
/// well-formed.
std::string Check(const std::vector<std::string>& words);
/// Adds `expect sound` and `expect playing` to the scenario command table (process-wide).
void RegisterCommands();

}  // namespace sf::audio::scenario

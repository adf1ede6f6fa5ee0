/*
 * Turns scenario lines about sound into checks on a running world, with an empty string for
 * success and a message for failure. A line passes through the word checks first, then goes to one
 * of two checks: one consumes entries from the AudioSystem's log of started clips, the other asks
 * an AudioSource whether it sounds now. Registration hands the scenario runner both the
 * well-formedness check and the run step.
 */
#include "platform/audio/AudioScenario.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/scenario/Commands.h"
#include "platform/scenario/Paths.h"

namespace sf::audio::scenario {
namespace {

std::string RecentlyHeard(const AudioSystem& audio) {
  const auto& heard = audio.Heard();
  if (heard.empty()) return "nothing";
  std::string list;
  // Keeps the failure message short: with 10 names logged, from is 2 and the last 8 are listed,
  // oldest first.
  const std::size_t from = heard.size() > 8 ? heard.size() - 8 : 0;
  for (std::size_t i = from; i < heard.size(); ++i) list += (list.empty() ? "" : ", ") + heard[i];
  return list;
}

}  // namespace

std::string ExpectSound(World& world, std::string_view clip) {
  AudioSystem* audio = world.GetSystem<AudioSystem>();
  if (!audio) return "expect sound: the world has no audio system";
  // Consuming removes every logged start of this clip, so two starts before one check do not
  // satisfy two checks.
  if (audio->ConsumeHeard(clip)) return {};
  return "expected sound '" + std::string(clip) + "' to have started since the last check; heard since: " +
         RecentlyHeard(*audio);
}

std::string ExpectPlaying(World& world, std::string_view path, bool playing) {
  std::string error;
  AudioSource* source = ::sf::scenario::FindAt<AudioSource>(world, path, error);
  if (!source) return "expect playing: " + error;
  const bool actual = source->IsPlaying();
  if (actual == playing) return {};
  return "expected '" + std::string(path) + "' " + (playing ? "to be playing" : "to be silent") + ", but it is " +
         (actual ? "playing '" + source->clip.name + "' or a one-shot" : "silent");
}

bool Handles(const std::vector<std::string>& words) {
  return words.size() >= 2 && words[0] == "expect" && (words[1] == "sound" || words[1] == "playing");
}

std::string Check(const std::vector<std::string>& words) {
  // Passing Handles guarantees at least two words, which makes reading words[1] below valid.
  if (!Handles(words)) return "not a sound command";
  const std::string what = "expect " + words[1] + ": ";
  if (words[1] == "sound") return words.size() == 3 ? std::string() : what + "wrong number of words";
  if (words.size() != 4) return what + "wrong number of words";
  if (std::string problem = ::sf::scenario::CheckPath(words[2]); !problem.empty()) return what + problem;
  if (std::string problem = ::sf::scenario::CheckBool(words[3]); !problem.empty()) return what + problem;
  return {};
}

std::string Run(World& world, const std::vector<std::string>& words) {
  // Check runs first because the indexing below relies on its word counts, and the comparison with
  // "true" on its having rejected other spellings.
  if (std::string problem = Check(words); !problem.empty()) return problem;
  if (words[1] == "sound") return ExpectSound(world, words[2]);
  return ExpectPlaying(world, words[2], words[3] == "true");
}

void RegisterCommands() {
  ::sf::scenario::AddLineCommands({{"expect sound", "expect sound CLIP"}, {"expect playing", "expect playing PATH true|false"}},
                                  &Check, [](World& world, const std::vector<std::string>& words) {
                                    // An empty problem becomes Ok; other text is passed on as the
                                    // failure message.
                                    const std::string problem = Run(world, words);
                                    return problem.empty() ? ::sf::scenario::Result::Ok()
                                                           : ::sf::scenario::Result::Failed(problem);
                                  });
}

}  // namespace sf::audio::scenario

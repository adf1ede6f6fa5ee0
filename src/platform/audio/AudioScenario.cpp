#include "platform/audio/AudioScenario.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace sf::audio::scenario {
namespace {

std::string RecentlyHeard(const AudioSystem& audio) {
  const auto& heard = audio.Heard();
  if (heard.empty()) return "nothing";
  std::string list;
  const std::size_t from = heard.size() > 8 ? heard.size() - 8 : 0;
  for (std::size_t i = from; i < heard.size(); ++i) list += (list.empty() ? "" : ", ") + heard[i];
  return list;
}

}  // namespace

std::string ExpectSound(World& world, std::string_view clip) {
  AudioSystem* audio = world.GetSystem<AudioSystem>();
  if (!audio) return "expect sound: the world has no audio system";
  if (audio->ConsumeHeard(clip)) return {};
  return "expected sound '" + std::string(clip) + "' to have started since the last check; heard since: " +
         RecentlyHeard(*audio);
}

std::string ExpectPlaying(World& world, std::string_view path, bool playing) {
  GameObject* object = world.FindByPath(path);
  if (!object) return "no object at '" + std::string(path) + "'";
  AudioSource* source = object->GetComponent<AudioSource>();
  if (!source) return "'" + std::string(path) + "' has no AudioSource";
  const bool actual = source->IsPlaying();
  if (actual == playing) return {};
  return "expected '" + std::string(path) + "' " + (playing ? "to be playing" : "to be silent") + ", but it is " +
         (actual ? "playing '" + source->clip.name + "' or a one-shot" : "silent");
}

bool Handles(const std::vector<std::string>& words) {
  return words.size() >= 2 && words[0] == "expect" && (words[1] == "sound" || words[1] == "playing");
}

std::string Run(World& world, const std::vector<std::string>& words) {
  if (!Handles(words)) return "not a sound command";
  if (words[1] == "sound") {
    if (words.size() != 3) return "usage: expect sound CLIP";
    return ExpectSound(world, words[2]);
  }
  if (words.size() != 4 || (words[3] != "true" && words[3] != "false")) return "usage: expect playing PATH true|false";
  return ExpectPlaying(world, words[2], words[3] == "true");
}

}  // namespace sf::audio::scenario

/*
 * Resolves clip names to backend handles, starts voices and keeps their volumes in step with the
 * music and effects settings. Recipes are read up front, but for a backend that plays samples they
 * become clips only when first asked for, with the samples coming from a shared cache that a
 * background thread fills ahead of time. Backend calls stay on the caller's thread; the worker
 * touches only the cache and a stop flag. Each frame advances the backend and drops finished
 * voices.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthCache.h"
#include "platform/content/JsonText.h"
#include "platform/core/FileNames.h"
#include "platform/core/Log.h"

namespace sf::audio {
namespace {

constexpr std::size_t kHeardLimit = 256;

// Regular files only and a size cap, as every reader of asset files.
bool ReadText(const std::filesystem::path& path, std::string& out) {
  std::string error;
  return content::ReadTextFile(path, out, error);
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDir)
    : backend_(std::move(backend)), soundsDir_(std::move(soundsDir)) {}

AudioSystem::~AudioSystem() {
  // The worker tests the flag between recipes, so the join waits for at most the one in progress.
  // It must come before the members go: the worker reads the flag through this, and destroying a
  // joinable std::thread terminates the program.
  stopSynthesiser_ = true;
  if (synthesiser_.joinable()) synthesiser_.join();
  backend_->StopAll();
}

int AudioSystem::LoadAll() {
  std::error_code ec;
  std::vector<std::string> names;
  // The error_code overload reports a missing folder through ec instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(soundsDir_, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  if (ec) {
    log::Error("audio: cannot list the sound recipes in " + soundsDir_.string() + ": " + ec.message());
    return 0;
  }
  // Directory order is unspecified; sorting makes the order of log messages and synthesis
  // repeatable.
  std::sort(names.begin(), names.end());
  int known = 0;
  std::vector<Read> toSynthesise;
  for (const std::string& name : names) {
    if (!files::IsPlainName(name)) {
      log::Warning("audio: " + name + ".json skipped: a clip name uses only letters, digits, '_' and '-'");
      continue;
    }
    // Lets LoadAll run again: names already held are counted without being read a second time.
    if (clips_.count(name) || unloaded_.count(name)) {
      ++known;
      continue;
    }
    std::optional<Read> read = ReadRecipe(name);
    if (!read) {
      // Remembered so that FindClip neither reads the broken file again nor repeats the log
      // message.
      failed_.insert(name);
      continue;
    }
    ++known;
    if (!backend_->PlaysSamples()) {
      Load(name, *read);
      continue;
    }
    // The worker gets its own copy, since FindClip may remove the entry from unloaded_ meanwhile.
    // The copy has to precede the move on the next line.
    if (!SynthCache::Instance().Ready(read->text)) toSynthesise.push_back(*read);
    unloaded_.emplace(name, std::move(*read));
  }
  // Assigning to a joinable std::thread would terminate the program, so a second worker is not
  // started. Clips left out this way are synthesised by Load when first asked for.
  if (!toSynthesise.empty() && !synthesiser_.joinable()) SynthesiseInBackground(std::move(toSynthesise));
  return known;
}

void AudioSystem::SynthesiseInBackground(std::vector<Read> recipes) {
  // Only the samples are made here; the backend (SDL_mixer) is touched on the main
  // thread alone, when a clip is first asked for.
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the samples are made now, before the first frame.
  for (const Read& read : recipes) SynthCache::Instance().Get(read.text, read.recipe);
  return;
#endif
  // Results are not handed back: they stay in the cache under the recipe text, where Load finds
  // them with the same key.
  synthesiser_ = std::thread([this, recipes = std::move(recipes)] {
    for (const Read& read : recipes) {
      if (stopSynthesiser_) return;
      SynthCache::Instance().Get(read.text, read.recipe);
    }
  });
}

std::optional<AudioSystem::Read> AudioSystem::ReadRecipe(const std::string& name) const {
  const std::filesystem::path path = soundsDir_ / (name + ".json");
  Read read;
  std::string error;
  if (!ReadText(path, read.text)) {
    log::Error("audio: no sound recipe " + path.string() + " for clip \"" + name + "\"");
    return std::nullopt;
  }
  if (!ParseRecipe(read.text, path.string(), read.recipe, error)) {
    log::Error("audio: " + error);
    return std::nullopt;
  }
  return read;
}

// Brings a parsed recipe into the backend, as samples or as a bare length. A handle of 0 yields
// null and leaves clips_ unchanged.
const Clip* AudioSystem::Load(const std::string& name, const Read& read) {
  ClipHandle handle = 0;
  double seconds = 0.0;
  if (backend_->PlaysSamples()) {
    const std::shared_ptr<const Pcm> pcm = SynthCache::Instance().Get(read.text, read.recipe);
    handle = backend_->LoadClip(*pcm);
    seconds = pcm->Seconds();
  } else {
    seconds = ClipSeconds(read.recipe);
    handle = backend_->LoadLength(seconds);
  }
  if (!handle) return nullptr;
  failed_.erase(name);
  // The pointer survives later insertions, because rehashing an unordered_map does not move its
  // elements.
  return &(clips_[name] = Clip{handle, seconds});
}

bool AudioSystem::AddClip(const std::string& name, const Recipe& recipe) {
  unloaded_.erase(name);
  ClipHandle handle = 0;
  double seconds = 0.0;
  if (backend_->PlaysSamples()) {
    // A recipe made in code has no text to serve as the cache's key, so it is synthesised
    // directly.
    const Pcm pcm = Synthesise(recipe);
    handle = backend_->LoadClip(pcm);
    seconds = pcm.Seconds();
  } else {
    seconds = ClipSeconds(recipe);
    handle = backend_->LoadLength(seconds);
  }
  // On failure an earlier clip of the same name stays in clips_.
  if (!handle) return false;
  clips_[name] = Clip{handle, seconds};
  failed_.erase(name);
  return true;
}

// Looks in order at loaded clips, recipes read but not loaded, known failures, and last the sounds
// folder. A file added after LoadAll is therefore still found on first use, unless its name has
// already failed.
const Clip* AudioSystem::FindClip(std::string_view name) {
  const std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return &it->second;
  if (auto it = unloaded_.find(key); it != unloaded_.end()) {
    // Moved out first, because erasing the entry destroys what the iterator refers to.
    const Read read = std::move(it->second);
    unloaded_.erase(it);
    const Clip* clip = Load(key, read);
    if (!clip) failed_.insert(key);
    return clip;
  }
  if (failed_.count(key)) return nullptr;
  // Marked as failed before the attempt, so each early exit below is remembered; Load removes the
  // mark on success.
  failed_.insert(key);
  if (!files::IsPlainName(name)) {
    log::Error("audio: \"" + key + "\" is not a clip name (letters, digits, '_' and '-' only)");
    return nullptr;
  }
  const std::optional<Read> read = ReadRecipe(key);
  return read ? Load(key, *read) : nullptr;
}

VoiceId AudioSystem::Play(std::string_view clip, float volume, bool loop, bool music) {
  if (clip.empty()) return 0;
  // Logged before the lookup, so even a clip without a recipe counts as heard.
  heard_.emplace_back(clip);
  if (heard_.size() > kHeardLimit) heard_.erase(heard_.begin());
  const Clip* found = FindClip(clip);
  if (!found) return 0;
  const LiveVoice live{std::clamp(volume, 0.0f, 1.0f), music};
  // The backend gets the product of both volumes: a source at 0.5 with music at 0.4 plays at 0.2.
  const VoiceId id = backend_->Play(found->handle, Effective(live), loop);
  if (id) voices_[id] = live;
  return id;
}

void AudioSystem::Stop(VoiceId voice) {
  if (!voice) return;
  backend_->Stop(voice);
  voices_.erase(voice);
}

bool AudioSystem::IsPlaying(VoiceId voice) const { return voice && backend_->IsPlaying(voice); }

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // The source's own volume is stored without the group factor, so a later group change can
  // recompute the product.
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  backend_->SetVolume(voice, Effective(it->second));
}

void AudioSystem::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // Stored voices are resent at once; later ones pick up the new value in Play.
  for (const auto& [id, live] : voices_)
    if (live.music) backend_->SetVolume(id, Effective(live));
}

void AudioSystem::SetEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (const auto& [id, live] : voices_)
    if (!live.music) backend_->SetVolume(id, Effective(live));
}

bool AudioSystem::ConsumeHeard(std::string_view clip) {
  // std::remove shifts the other names forward in order and returns the new end; a difference from
  // the old end means the clip was there.
  const auto end = std::remove(heard_.begin(), heard_.end(), clip);
  const bool found = end != heard_.end();
  heard_.erase(end, heard_.end());
  return found;
}

void AudioSystem::Prune() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!backend_->IsPlaying(it->first)) it = voices_.erase(it);
    else ++it;
  }
}

void AudioSystem::OnInput(World& world) {
  // Advancing comes before pruning, so a voice that ends within this frame is dropped in the same
  // frame. Unscaled time keeps sound independent of the game's time scale.
  backend_->Advance(world.Time().unscaledDeltaTime);
  Prune();
}

AudioSystem& Install(World& world, BackendChoice choice, const std::filesystem::path& assetsDir) {
  // Returns before a backend is created, so choice and assetsDir have no effect on a world that
  // already has a system.
  if (AudioSystem* existing = world.GetSystem<AudioSystem>()) return *existing;
  auto& system = world.AddSystem(std::make_unique<AudioSystem>(CreateBackend(choice), assetsDir / "sounds"));
  const int known = system.LoadAll();
  log::Info("audio: " + std::to_string(known) + " clips, " + std::string(system.Backend().Name()) + " backend" +
            (system.Backend().PlaysSamples() ? ", synthesised as they are first needed" : " (lengths only)"));
  return system;
}

void RegisterComponents() { ComponentRegistry::Instance().Add<AudioSource>(); }

}  // namespace sf::audio

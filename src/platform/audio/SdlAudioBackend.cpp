/*
 * Plays clips through SDL_mixer and picks the backend the game gets. Open starts SDL's audio
 * subsystem and then the mixer, and the destructor closes them in reverse. LoadClip stores a chunk
 * and returns its index plus one, which leaves 0 for failure. Play puts a chunk on a channel and
 * records the voice in both channels_ and voiceChannel_; Stop, IsPlaying and SetVolume find it
 * again through ChannelOf. A voice that ends by itself stays in both records until its channel is
 * reused or StopAll runs.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"

namespace sf::audio {
namespace {

// The sound library below SDL writes its own diagnostics straight to stderr (ALSA's
// "cannot find card" lines on a machine with no sound card). SDL reports the failure
// itself, and the game turns it into one line, so those are kept off the terminal
// while the device is opened.
bool OpenMixerQuietly() {
#if defined(__unix__) || defined(__APPLE__)
  // Flushed before the switch so that text already buffered still reaches the real stderr, and
  // again before switching back so that the library's text does not.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int sink = open("/dev/null", O_WRONLY);
  // Redirects only if the original descriptor was saved, since otherwise stderr could not be
  // restored. The switch affects the whole process until it is undone.
  if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
  const bool ok = Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (sink >= 0) close(sink);
  return ok;
#else
  return Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
#endif
}

// Maps 0..1 to the mixer's integer scale, rounding to nearest: 0.5 of 128 gives 64. Values outside
// the range are clamped.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (!OpenMixerQuietly()) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    // Balances the successful SDL_InitSubSystem above, because no backend exists yet whose
    // destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  const int channels = Mix_AllocateChannels(kChannels);
  backend->channels_.resize(static_cast<std::size_t>(std::max(channels, 0)));
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback stops before the chunks are freed, as channels may still be reading them, and the
  // chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipHandle SdlAudioBackend::LoadClip(const Pcm& pcm) {
  // Mix_QuickLoad_RAW would take the samples as they are, in whatever format the device
  // opened with; a WAV goes through the mixer's converter to the device format.
  const std::vector<std::uint8_t> wav = WrapWav(pcm);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    log::Error(std::string("audio: a synthesised clip could not be loaded: ") + Mix_GetError());
    return 0;
  }
  chunks_.push_back(chunk);
  return static_cast<ClipHandle>(chunks_.size());
}

// Ranks by the start counter, not by time, so two voices never tie. Idle channels and loops are
// passed over; -1 means there is nothing to steal.
int SdlAudioBackend::OldestOneShot() const {
  int best = -1;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].loop || !Mix_Playing(static_cast<int>(i))) continue;
    if (best < 0 || channels_[i].startedAt < channels_[static_cast<std::size_t>(best)].startedAt)
      best = static_cast<int>(i);
  }
  return best;
}

VoiceId SdlAudioBackend::Play(ClipHandle clip, float volume, bool loop) {
  if (clip == 0 || clip > chunks_.size()) return 0;
  Mix_Chunk* chunk = chunks_[clip - 1];
  // Channel -1 asks for any free channel; a loop count of -1 repeats without end and 0 plays once.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    const int victim = OldestOneShot();
    if (victim < 0) return 0;
    Mix_HaltChannel(victim);
    channel = Mix_PlayChannel(victim, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
  }
  if (static_cast<std::size_t>(channel) >= channels_.size()) channels_.resize(static_cast<std::size_t>(channel) + 1);
  Channel& slot = channels_[static_cast<std::size_t>(channel)];
  // The slot may still name a voice that ended by itself or was just stolen; its map entry would
  // otherwise linger.
  if (slot.voice) voiceChannel_.erase(slot.voice);
  Mix_Volume(channel, MixVolume(volume));
  slot = Channel{nextVoice_++, ++starts_, loop};
  voiceChannel_[slot.voice] = channel;
  return slot.voice;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  return channels_[static_cast<std::size_t>(it->second)].voice == voice ? it->second : -1;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<std::size_t>(channel)].voice = 0;
  voiceChannel_.erase(voice);
}

void SdlAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  for (Channel& c : channels_) c.voice = 0;
  voiceChannel_.clear();
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  // The record alone is not enough, because a voice that ran out is still mapped to its channel.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

std::unique_ptr<AudioBackend> CreateBackend(BackendChoice choice) {
  if (choice == BackendChoice::Null) return std::make_unique<NullAudioBackend>();
  // The deferred backend is given a factory that asks for Auto, so the nested call cannot create
  // another deferred one.
  if (choice == BackendChoice::Deferred)
    return std::make_unique<DeferredAudioBackend>([] { return CreateBackend(BackendChoice::Auto); });
  std::string error;
  if (auto sdl = SdlAudioBackend::Open(error)) return sdl;
  log::Warning("audio: no sound device (" + error + "); the game runs silent");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace sf::audio

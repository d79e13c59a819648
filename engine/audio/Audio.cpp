#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace eng {
namespace {

// Enough for the music tracks, a burst of effects and a few calls at once.
constexpr int kChannels = 48;
// The voice slot after the channels is the mixer's one music stream.
constexpr int kStreamSlot = kChannels;

struct Voice {
  uint64_t id = 0;
  const AudioSource* owner = nullptr;
  std::shared_ptr<AudioClip> clip;  // keeps the samples alive while the channel plays them
  Mix_Chunk* chunk = nullptr;
  float volumeScale = 1.0f;
  bool loop = false;
};

struct State {
  bool attempted = false;
  bool device = false;
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
  glm::vec3 listenerPosition{0.0f};
  glm::vec3 listenerRight{1.0f, 0.0f, 0.0f};
  uint64_t nextId = 1;
  std::vector<Voice> voices;  // by channel
};

State& S() {
  static State s;
  return s;
}

int ChannelOf(uint64_t id) {
  if (id == 0) return -1;
  auto& v = S().voices;
  for (int ch = 0; ch < static_cast<int>(v.size()); ++ch)
    if (v[ch].id == id) return ch;
  return -1;
}

// The stream that the mixer's music player plays now (null: none), as our slot knows it.
Mix_Music* g_streamPlaying = nullptr;

bool ChannelLive(int ch) {
  const Voice& v = S().voices[ch];
  if (ch == kStreamSlot) return v.id != 0 && v.clip && Mix_PlayingMusic() && g_streamPlaying == v.clip->music();
  return v.id != 0 && Mix_Playing(ch) && Mix_GetChunk(ch) == v.chunk;
}

void Halt(int ch) {
  if (ch == kStreamSlot) {
    Mix_HaltMusic();
    g_streamPlaying = nullptr;
  } else {
    Mix_HaltChannel(ch);
  }
}

void SetPaused(int ch, bool paused) {
  if (ch == kStreamSlot)
    paused ? Mix_PauseMusic() : Mix_ResumeMusic();
  else
    paused ? Mix_Pause(ch) : Mix_Resume(ch);
}

void ApplyGain(int ch) {
  const Voice& v = S().voices[ch];
  const AudioSource* src = v.owner;
  if (!src) return;
  float gain = src->volume * v.volumeScale;
  if (src->mute) gain = 0.0f;
  if (!src->ignoreListenerVolume) gain *= S().listenerVolume;
  float pan = 0.0f;
  if (src->spatialBlend > 0.0f && src->gameObject()) {
    const glm::vec3 pos = src->transform().position();
    const float blend = std::clamp(src->spatialBlend, 0.0f, 1.0f);
    const float att = Audio::DistanceGain(pos, src->minDistance, src->maxDistance);
    gain *= (1.0f - blend) + blend * att;
    pan = Audio::Pan(pos) * blend;
  }
  gain = std::clamp(gain, 0.0f, 1.0f);
  if (ch == kStreamSlot) {
    Mix_VolumeMusic(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    return;
  }
  Mix_Volume(ch, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
  // Balance rather than equal-power panning: the centre keeps full level on both sides.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(ch, left, right);
}

}  // namespace

bool Audio::Open() {
  State& s = S();
  if (s.attempted) return s.device;
  s.attempted = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no device (") + SDL_GetError() + "), running silent");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: no device (") + Mix_GetError() + "), running silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  s.voices.assign(kChannels + 1, Voice{});
  s.device = true;
  // SDL_mixer marks a paused channel with the tick count of the pause, so a pause in the first
  // millisecond after start (tick 0) would read as not paused: wait out that millisecond.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Log::Info(std::string("Audio: device open (") + SDL_GetCurrentAudioDriver() + ")");
  return true;
}

void Audio::Close() {
  State& s = S();
  if (s.device) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    g_streamPlaying = nullptr;
    s.voices.assign(kChannels + 1, Voice{});
    AudioClip::ClearCache();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    AudioClip::ClearCache();
  }
  s.voices.clear();
  s.device = false;
  s.attempted = false;
  s.listenerPaused = false;
}

bool Audio::HasDevice() { return S().device; }
bool Audio::IsOpenAttempted() { return S().attempted; }

void Audio::SetListenerVolume(float volume) {
  S().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  RefreshVoices(nullptr);
}
float Audio::ListenerVolume() { return S().listenerVolume; }

void Audio::SetListenerPause(bool paused) {
  State& s = S();
  s.listenerPaused = paused;
  if (!s.device) return;
  for (int ch = 0; ch < static_cast<int>(s.voices.size()); ++ch) {
    const Voice& v = s.voices[ch];
    if (!v.owner || v.owner->ignoreListenerPause || !ChannelLive(ch)) continue;
    SetPaused(ch, paused);
  }
}
bool Audio::ListenerPaused() { return S().listenerPaused; }

void Audio::SetListenerPose(const glm::vec3& position, const glm::vec3& right) {
  S().listenerPosition = position;
  const float len = glm::length(right);
  S().listenerRight = len > 1e-6f ? right / len : glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Audio::ListenerPosition() { return S().listenerPosition; }

float Audio::DistanceGain(const glm::vec3& position, float minDistance, float maxDistance) {
  const float d = glm::length(position - S().listenerPosition);
  const float minD = std::max(minDistance, 1e-3f);
  if (d >= maxDistance) return 0.0f;
  if (d <= minD) return 1.0f;
  return minD / d;
}

float Audio::Pan(const glm::vec3& position) {
  const glm::vec3 to = position - S().listenerPosition;
  const float len = glm::length(to);
  if (len < 1e-4f) return 0.0f;
  // Never fully one-sided: a call just to the left is still faintly heard on the right.
  return 0.8f * glm::dot(to / len, S().listenerRight);
}

uint64_t Audio::StartVoice(const AudioSource* owner, std::shared_ptr<AudioClip> clip, float pitch, bool loop,
                           float volumeScale) {
  State& s = S();
  if (!s.device || !clip || !clip->hasSamples()) return 0;
  if (clip->streamed()) {
    // One stream at a time: a new one takes the slot from whatever streamed before.
    if (std::abs(pitch - 1.0f) > 0.005f) Log::Warning("Audio: " + clip->path() + " streams at pitch 1 only");
    Voice& old = s.voices[kStreamSlot];
    if (old.id != 0) Halt(kStreamSlot);
    old = Voice{};
    Mix_VolumeMusic(0);
    if (Mix_PlayMusic(clip->music(), loop ? -1 : 1) != 0) {
      Log::Warning("Audio: cannot play " + clip->path() + " (" + Mix_GetError() + ")");
      return 0;
    }
    g_streamPlaying = clip->music();
    Voice& v = s.voices[kStreamSlot];
    v.id = s.nextId++;
    v.owner = owner;
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    ApplyGain(kStreamSlot);
    if (s.listenerPaused && owner && !owner->ignoreListenerPause) Mix_PauseMusic();
    return v.id;
  }
  Mix_Chunk* chunk = clip->ChunkForPitch(pitch);
  if (!chunk) return 0;
  // Start silent, then set the gain, so the first samples never play at full volume.
  const int ch = [&] {
    for (int c = 0; c < kChannels; ++c)
      if (!Mix_Playing(c)) {
        Mix_Volume(c, 0);
        return Mix_PlayChannel(c, chunk, loop ? -1 : 0);
      }
    // Every channel busy: a burst of one-shots (taps, coins) takes over the oldest one-shot, so
    // the newest sound is heard and nothing is logged per sound.
    int oldest = -1;
    for (int c = 0; c < static_cast<int>(s.voices.size()); ++c)
      if (!s.voices[c].loop && (oldest < 0 || s.voices[c].id < s.voices[oldest].id)) oldest = c;
    if (oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    Mix_Volume(oldest, 0);
    return Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
  }();
  if (ch < 0) {
    Log::Warning("Audio: every channel busy with loops, dropped " + clip->path());
    return 0;
  }
  Voice& v = s.voices[ch];
  v.id = s.nextId++;
  v.owner = owner;
  v.clip = std::move(clip);
  v.chunk = chunk;
  v.volumeScale = volumeScale;
  v.loop = loop;
  ApplyGain(ch);
  if (s.listenerPaused && owner && !owner->ignoreListenerPause) Mix_Pause(ch);
  return v.id;
}

void Audio::StopVoice(uint64_t voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  if (ChannelLive(ch)) Halt(ch);
  S().voices[ch] = Voice{};
}

bool Audio::VoicePlaying(uint64_t voice) {
  const int ch = ChannelOf(voice);
  return ch >= 0 && ChannelLive(ch);
}

float Audio::VoiceGain(uint64_t voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0 || !ChannelLive(ch)) return -1.0f;
  const int volume = ch == kStreamSlot ? Mix_VolumeMusic(-1) : Mix_Volume(ch, -1);
  return static_cast<float>(volume) / MIX_MAX_VOLUME;
}

void Audio::RefreshVoices(const AudioSource* owner) {
  State& s = S();
  if (!s.device) return;
  for (int ch = 0; ch < static_cast<int>(s.voices.size()); ++ch) {
    const Voice& v = s.voices[ch];
    if (!v.owner || (owner && v.owner != owner) || !ChannelLive(ch)) continue;
    ApplyGain(ch);
  }
}

void Audio::ReleaseSource(const AudioSource* owner) {
  State& s = S();
  for (int ch = 0; ch < static_cast<int>(s.voices.size()); ++ch) {
    if (s.voices[ch].owner != owner) continue;
    if (s.device && ChannelLive(ch)) Halt(ch);
    s.voices[ch] = Voice{};
  }
}

int Audio::PlayingVoiceCount() {
  int n = 0;
  for (int ch = 0; ch < static_cast<int>(S().voices.size()); ++ch)
    if (S().device && ChannelLive(ch)) ++n;
  return n;
}

}  // namespace eng

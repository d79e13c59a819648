/*
 * Decodes sound files into chunks or opens them as streams, and hands out shared clips by path.
 * The load calls go through LoadImpl, which looks in the cache, resolves the file and puts the
 * decode in a future; Finish takes that result when length or samples are first asked for.
 * ChunkForPitch builds resampled copies on demand, and the clip owns them. ClearCache frees the
 * mixer data while callers may still hold clips, so it nulls the pointers to keep the destructor
 * from freeing them twice.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"

namespace eng {
namespace {

// The cache holds a strong reference, so a clip stays loaded until ClearCache even when no source
// uses it.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

struct Spec {
  int freq = 44100;
  int channels = 2;
  int bytesPerSample = 2;
};

// With no device open the query fails and the defaults stand. A 16-bit format gives 2 bytes per
// sample.
Spec DeviceSpec() {
  Spec spec;
  Uint16 format = 0;
  if (Mix_QuerySpec(&spec.freq, &format, &spec.channels)) spec.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  return spec;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) { return LoadImpl(resourcePath, false); }

std::shared_ptr<AudioClip> AudioClip::LoadInBackground(std::string_view resourcePath) {
  return LoadImpl(resourcePath, true);
}

std::shared_ptr<AudioClip> AudioClip::LoadStream(std::string_view resourcePath) {
  return LoadImpl(resourcePath, false, true);
}

void AudioClip::Finish() const {
  if (!pending_.valid()) return;
  // Taking the result empties the future, so later calls return at the check above and keep this
  // chunk, even a null one.
  chunk_ = pending_.get();
  if (!chunk_) {
    Log::Warning("Audio: cannot decode " + path_);
    return;
  }
  const Spec spec = DeviceSpec();
  // Bytes divided by bytes per second: 176400 bytes at 44100 Hz, 2 channels and 2 bytes give 1
  // second.
  length_ = static_cast<float>(chunk_->alen) / static_cast<float>(spec.freq * spec.channels * spec.bytesPerSample);
}

std::shared_ptr<AudioClip> AudioClip::LoadImpl(std::string_view resourcePath, bool background, bool stream) {
  auto& cache = Cache();
  // Streams and decoded clips of one file are cached apart.
  const std::string key = (stream ? "stream:" : "") + std::string(resourcePath);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto file = Resources::ResolvePath(resourcePath);
  if (!file) {
    Log::Warning("Audio: no clip at " + std::string(resourcePath));
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->path_ = std::string(resourcePath);
  clip->streamed_ = stream;
  if (stream) {
    if (Audio::HasDevice()) {
      // Opening reads the headers only; samples are decoded in the mixer's thread as they play.
      clip->music_ = Mix_LoadMUS(file->string().c_str());
      if (!clip->music_) {
        Log::Warning("Audio: cannot open " + clip->path_ + " (" + Mix_GetError() + ")");
        return nullptr;
      }
      // The duration is negative when the mixer cannot tell it, which becomes length 0.
      const double seconds = Mix_MusicDuration(clip->music_);
      clip->length_ = seconds > 0 ? static_cast<float>(seconds) : 0.0f;
    }
    cache.emplace(key, clip);
    return clip;
  }
  if (Audio::HasDevice()) {
    // Decoding touches no mixer state beyond the device format, which stays fixed while the
    // device is open (Close waits for every pending decode first).
    const std::string filePath = file->string();
    clip->pending_ = std::async(background ? std::launch::async : std::launch::deferred,
                                [filePath] { return Mix_LoadWAV(filePath.c_str()); });
    // hasSamples runs the deferred decode on this thread. A clip that fails here is not cached, so
    // the next Load tries again; a background failure shows only in Finish, with the clip already
    // cached.
    if (!background && !clip->hasSamples()) return nullptr;
  }
  cache.emplace(key, clip);
  return clip;
}

void AudioClip::ClearCache() {
  for (auto& [path, clip] : Cache()) {
    // A decode still running has to end before its chunk can be freed.
    clip->Finish();
    for (auto& [p, chunk] : clip->pitched_) Mix_FreeChunk(chunk);
    clip->pitched_.clear();
    if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
    clip->chunk_ = nullptr;
    if (clip->music_) Mix_FreeMusic(clip->music_);
    clip->music_ = nullptr;
    clip->length_ = 0.0f;
  }
  Cache().clear();
}

AudioClip::~AudioClip() {
  // Collects a decode nobody asked for, so that its chunk is freed below.
  Finish();
  for (auto& [p, chunk] : pitched_) Mix_FreeChunk(chunk);
  if (chunk_) Mix_FreeChunk(chunk_);
  if (music_) Mix_FreeMusic(music_);
}

Mix_Chunk* AudioClip::ChunkForPitch(float pitch) {
  Finish();
  if (!chunk_) return nullptr;
  const int key = static_cast<int>(std::lround(pitch * 100.0f));
  // Pitch 1.004 rounds to 100 and needs no copy; a zero or negative key also gets the original.
  if (key == 100 || key <= 0) return chunk_;
  if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;

  // Pitch as in a tape played faster: resample by linear interpolation (16-bit samples only,
  // the format the device is opened with).
  const Spec spec = DeviceSpec();
  if (spec.bytesPerSample != 2) return chunk_;
  const auto* in = reinterpret_cast<const int16_t*>(chunk_->abuf);
  const size_t inFrames = chunk_->alen / (2 * spec.channels);
  const double step = key / 100.0;
  // At pitch 1.5, 44100 frames become 29400, and output frame 1 reads position 1.5, halfway
  // between input frames 1 and 2.
  const size_t outFrames = static_cast<size_t>(inFrames / step);
  // Also catches an empty clip, for which inFrames - 1 below would wrap around.
  if (outFrames == 0) return chunk_;
  const size_t bytes = outFrames * spec.channels * 2;
  // Mix_FreeChunk releases the buffer with SDL_free, so it has to come from SDL_malloc.
  auto* buf = static_cast<Uint8*>(SDL_malloc(bytes));
  if (!buf) return chunk_;
  auto* out = reinterpret_cast<int16_t*>(buf);
  for (size_t f = 0; f < outFrames; ++f) {
    const double pos = f * step;
    const size_t i0 = static_cast<size_t>(pos);
    const size_t i1 = std::min(i0 + 1, inFrames - 1);
    const double t = pos - i0;
    for (int c = 0; c < spec.channels; ++c) {
      const double a = in[i0 * spec.channels + c], b = in[i1 * spec.channels + c];
      out[f * spec.channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
  }
  Mix_Chunk* pitched = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
  if (!pitched) {
    SDL_free(buf);
    return chunk_;
  }
  pitched->allocated = 1;  // Mix_FreeChunk then frees the buffer too
  pitched_.emplace(key, pitched);
  return pitched;
}

}  // namespace eng

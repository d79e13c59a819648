#pragma once
// A sound loaded from the packaged resources ("Sounds/sfx/ui_button"), decoded once into the
// device's sample format and shared by every source that plays it; or, for music, a stream
// decoded bit by bit while it plays (one stream sounds at a time). Without an audio device a
// clip still knows whether its file exists, but holds no samples and has length 0.
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class AudioClip {
 public:
  // The clip at a resource path, from the cache or loaded now; null when no such file exists
  // or it cannot be decoded.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // The same, but long clips (music) are decoded on a worker thread: the call returns at once
  // and the first use of the samples waits for the decode if it has not finished yet.
  static std::shared_ptr<AudioClip> LoadInBackground(std::string_view resourcePath);
  // A clip streamed from its file while it plays (music): nothing is decoded ahead, and the
  // samples never sit in memory whole. Played at pitch 1 only; starting another stream stops it.
  static std::shared_ptr<AudioClip> LoadStream(std::string_view resourcePath);
  // Drops every cached clip (the audio system does this when the device closes).
  static void ClearCache();

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  // Seconds at pitch 1 (0 without a device).
  float length() const {
    Finish();
    return length_;
  }
  bool hasSamples() const {
    Finish();
    return chunk_ != nullptr || music_ != nullptr;
  }
  bool streamed() const { return streamed_; }
  _Mix_Music* music() const { return music_; }

  // The samples to play at a pitch: the clip itself at 1, else a resampled copy kept for
  // later plays at the same pitch (pitch rounded to hundredths).
  Mix_Chunk* ChunkForPitch(float pitch);

 private:
  AudioClip() = default;
  static std::shared_ptr<AudioClip> LoadImpl(std::string_view resourcePath, bool background, bool stream = false);
  // Waits for a background decode and takes its result.
  void Finish() const;
  std::string path_;
  mutable float length_ = 0.0f;
  mutable Mix_Chunk* chunk_ = nullptr;
  bool streamed_ = false;
  _Mix_Music* music_ = nullptr;
  mutable std::future<Mix_Chunk*> pending_;
  std::map<int, Mix_Chunk*> pitched_;  // by pitch x 100
};

}  // namespace eng

#pragma once
// A sound source on a scene object: one looping or one-shot clip through Play(), any number of
// overlapping one-shots through PlayOneShot(). Flat sources (spatialBlend 0) ignore positions;
// positional ones (spatialBlend 1) take distance attenuation and pan from the listener.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"

namespace eng {

class AudioClip;

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0 flat, 1 positional
  bool ignoreListenerVolume = false;
  bool ignoreListenerPause = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // Plays `clip` from its start (stopping what Play started before).
  void Play();
  void Stop();
  // True while the clip started by Play sounds (a muted source still counts as playing).
  bool IsPlaying() const;
  // Plays a clip once on top of anything else this source plays, at volume x volumeScale.
  // Returns its voice (0 when nothing plays: no device, no samples, every channel busy).
  uint64_t PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // Re-applies volume, mute and listener settings to every voice of this source; call after
  // changing those fields while it plays.
  void Apply();
  // How many times Play() has started the clip.
  int playCount() const { return playCount_; }
  // The voice started by Play, and the last one started by PlayOneShot (0: none).
  uint64_t voice() const { return voice_; }
  uint64_t lastOneShotVoice() const { return lastOneShot_; }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  uint64_t voice_ = 0;
  bool playing_ = false;  // what Play() started, for no-device mode
  int playCount_ = 0;
  uint64_t lastOneShot_ = 0;
};

}  // namespace eng

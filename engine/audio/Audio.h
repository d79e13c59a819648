#pragma once
// The audio device and the listener. Sources (AudioSource) play through it; every playing
// voice is one SDL_mixer channel whose gain is worked out here from the source's volume, mute,
// the listener volume (unless the source ignores it) and, for positional sources, distance
// attenuation and stereo pan relative to the listener.
//
// When no device can be opened (no sound card, a server run) the system runs in "no device"
// mode: everything works and keeps its state, but nothing is heard and one-shots end at once.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace eng {

class AudioSource;
class AudioClip;

class Audio {
 public:
  // Opens the device once (SDL audio + SDL_mixer, 44.1 kHz stereo). Returns true when a device
  // is open; false means no-device mode. Later calls return the first answer.
  static bool Open();
  // Stops every voice and closes the device; the next Open tries again.
  static void Close();
  static bool HasDevice();
  static bool IsOpenAttempted();

  // The listener-wide volume (0..1) applied to every voice that does not ignore it.
  static void SetListenerVolume(float volume);
  static float ListenerVolume();
  // Pauses every voice whose source does not ignore listener pause.
  static void SetListenerPause(bool paused);
  static bool ListenerPaused();
  // Where the listener is and which way is its right, for positional sources.
  static void SetListenerPose(const glm::vec3& position, const glm::vec3& right);
  static glm::vec3 ListenerPosition();

  // Gain (0..1) and left/right pan (-1..1) of a positional voice at `position`, for a source
  // with the given rolloff distances: inverse-distance rolloff beyond minDistance, silent past
  // maxDistance.
  static float DistanceGain(const glm::vec3& position, float minDistance, float maxDistance);
  static float Pan(const glm::vec3& position);

  // Used by AudioSource: start a voice, stop it, ask whether it still plays, and recompute the
  // gain of a source's voices after a change.
  // A voice is named by an id that is never reused (0: none), so a finished voice whose
  // channel now plays something else is not mistaken for it.
  static uint64_t StartVoice(const AudioSource* owner, std::shared_ptr<AudioClip> clip, float pitch, bool loop,
                             float volumeScale);
  static void StopVoice(uint64_t voice);
  static bool VoicePlaying(uint64_t voice);
  // The gain (0..1, in the mixer's 1/128 steps) a playing voice is heard at; -1 when it has
  // ended.
  static float VoiceGain(uint64_t voice);
  static void RefreshVoices(const AudioSource* owner);
  // Stops every voice of a source being destroyed.
  static void ReleaseSource(const AudioSource* owner);
  // Number of voices currently playing (for tests and stats).
  static int PlayingVoiceCount();
};

}  // namespace eng

#pragma once
// The game's music and sound effects. One persistent object "AudioManager", made on first use,
// carries the source for one-shot effects, the listener and the music sources.
//
// Music: looping tracks registered once at launch; at most one plays. Music ignores the
// listener volume, so the sound-effect mute (which sets the listener volume to 0) leaves it
// alone; music has its own mute. Both mutes are kept in the stored settings.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/PersistentSingleton.h"

namespace eng {
class AudioSource;
}

class AudioManager : public eng::PersistentSingleton<AudioManager> {
 public:
  // Music sources in the order they were added; their position is the index PlayBGM takes.
  static inline std::vector<eng::AudioSource*> bgmAudioSourceList;
  float bgmVolume = 1.0f;

  static AudioManager* GetSharedInstance();

  // Loads a track and appends a music source for it (silent when the clip does not exist).
  eng::AudioSource* AddBgmAudioClip(const std::string& audioClipName, bool isLoop);
  void PlayBGM(int index, float pitch = 1.0f);
  void StopBGM();
  int GetPlayingBgmIndex() const;
  void SetBgmVolume(float volume);

  void SetMute(bool isMute);
  static bool IsBgmMute();
  void SetSfxMute(bool isMute);
  static bool IsSfxMute();

  void PlaySimpleSound(std::string_view path, float vol = 0.8f, bool ignoreListenerVolume = false);
  void PlaySimple3DSound(std::string_view path, const glm::vec3& position, float volume);

  // The source that plays the flat one-shots.
  eng::AudioSource* sfxSource() const { return sfxSource_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::AudioSource* sfxSource_ = nullptr;
};

/*
 * Plays music and sound effects and stores a separate mute setting for each. Every music track has
 * its own source on this object, and PlayBGM picks one by index after stopping the rest. Simple
 * effects share one source, while positioned ones get a temporary object. Music ignores the
 * listener's volume, so effects can be muted through the listener without touching the music.
 */
#include "ui/AudioManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace {
constexpr const char* kBgmMuteKey = "IsBgmMute";
constexpr const char* kSfxMuteKey = "IsSfxMute";
}  // namespace

AudioManager* AudioManager::GetSharedInstance() {
  if (Instance) return Instance;
  auto* go = eng::GameObject::Create("AudioManager");
  go->AddComponent<AudioManager>();
  return Instance;
}

void AudioManager::Awake() {
  eng::Audio::Open();
  sfxSource_ = gameObject()->AddComponent<eng::AudioSource>();
  gameObject()->AddComponent<eng::AudioListener>();
}

void AudioManager::Start() {
  // The listener volume follows the stored effect mute from the first frame on.
  SetSfxMute(IsSfxMute());
}

void AudioManager::OnDestroy() {
  // The music sources die with this object.
  bgmAudioSourceList.clear();
  sfxSource_ = nullptr;
}

// PlayBGM's index is the order of these calls: the first track added is 0, the second 1.
eng::AudioSource* AudioManager::AddBgmAudioClip(const std::string& audioClipName, bool isLoop) {
  // A missing track still takes its place in the list, so the indices of the others hold.
  // Tracks stream from their files as they play: nothing is decoded at launch.
  auto clip = eng::AudioClip::LoadStream(audioClipName);
  auto* source = gameObject()->AddComponent<eng::AudioSource>();
  source->clip = std::move(clip);
  source->loop = isLoop;
  source->spatialBlend = 0.0f;
  source->ignoreListenerPause = true;
  // SetSfxMute works by setting the listener volume to 0, which would silence the music too
  // without this.
  source->ignoreListenerVolume = true;
  source->volume = bgmVolume;
  source->mute = IsBgmMute();
  bgmAudioSourceList.push_back(source);
  return source;
}

void AudioManager::PlayBGM(int index, float pitch) {
  if (index < 0 || index >= static_cast<int>(bgmAudioSourceList.size())) {
    eng::Log::Warning("AudioManager: no music track " + std::to_string(index));
    return;
  }
  eng::AudioSource* track = bgmAudioSourceList[index];
  // Asking for the track that is already playing lets it run on without a restart, and the new
  // pitch is not applied.
  if (track->IsPlaying()) return;
  StopBGM();
  track->pitch = pitch;
  // Volume and mute are set again from the current values before the track starts.
  track->volume = bgmVolume;
  track->mute = IsBgmMute();
  track->Play();
}

void AudioManager::StopBGM() {
  for (auto* source : bgmAudioSourceList) source->Stop();
}

int AudioManager::GetPlayingBgmIndex() const {
  for (std::size_t i = 0; i < bgmAudioSourceList.size(); ++i)
    if (bgmAudioSourceList[i]->IsPlaying()) return static_cast<int>(i);
  return -1;
}

void AudioManager::SetBgmVolume(float volume) {
  bgmVolume = volume;
  for (auto* source : bgmAudioSourceList) {
    source->volume = volume;
    // Changes on a source that may be playing are followed by Apply; PlayBGM sets its fields
    // before Play instead.
    source->Apply();
  }
}

void AudioManager::SetMute(bool isMute) {
  // The setting is saved as well as applied, because AddBgmAudioClip and PlayBGM read it back
  // through IsBgmMute.
  eng::GetSettings().SetInt(kBgmMuteKey, isMute ? 1 : 0);
  eng::GetSettings().Save();
  eng::Log::Info("MUTE");
  for (auto* source : bgmAudioSourceList) {
    source->mute = isMute;
    source->Apply();
  }
}

bool AudioManager::IsBgmMute() { return eng::GetSettings().GetInt(kBgmMuteKey, 0) == 1; }

void AudioManager::SetSfxMute(bool isMute) {
  eng::GetSettings().SetInt(kSfxMuteKey, isMute ? 1 : 0);
  eng::GetSettings().Save();
  eng::Audio::SetListenerVolume(isMute ? 0.0f : 1.0f);
}

bool AudioManager::IsSfxMute() { return eng::GetSettings().GetInt(kSfxMuteKey, 0) == 1; }

void AudioManager::PlaySimpleSound(std::string_view path, float vol, bool ignoreListenerVolume) {
  auto clip = eng::AudioClip::Load(path);
  if (!clip || !sfxSource_) return;
  // The source is shared by all simple sounds, so each call sets every field again rather than
  // inherit the last caller's values.
  sfxSource_->volume = vol;
  sfxSource_->spatialBlend = 0.0f;
  sfxSource_->pitch = 1.0f;
  // When true, the sound is heard even while effects are muted, since that mute is a listener
  // volume of 0.
  sfxSource_->ignoreListenerVolume = ignoreListenerVolume;
  sfxSource_->PlayOneShot(std::move(clip));
}

void AudioManager::PlaySimple3DSound(std::string_view path, const glm::vec3& position, float volume) {
  auto clip = eng::AudioClip::Load(path);
  if (!clip) return;
  // Each positioned sound needs its own place in the world, so it gets its own object instead of
  // the shared source.
  auto* go = eng::GameObject::Create("One shot audio");
  go->transform().SetPosition(position);
  auto* source = go->AddComponent<eng::AudioSource>();
  // The clip is copied, not moved, because its length is still needed below to time the removal.
  source->clip = clip;
  source->volume = volume;
  source->spatialBlend = 1.0f;
  source->Play();
  // Kept a second past the clip's end, then removed.
  eng::GameObject::Destroy(go, clip->length() + 1.0f);
}

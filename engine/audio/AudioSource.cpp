/*
 * Starts voices through Audio and keeps only their ids. Play has one voice, which Stop ends;
 * one-shots are left running by Stop and end at the latest in OnDestroy.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace eng {

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  Audio::Open();
  voice_ = Audio::StartVoice(this, clip, pitch, loop, 1.0f);
  // Set even when StartVoice found no voice; IsPlaying then asks the voice or falls back on the
  // loop flag.
  playing_ = true;
  ++playCount_;
}

void AudioSource::Stop() {
  Audio::StopVoice(voice_);
  voice_ = 0;
  playing_ = false;
}

bool AudioSource::IsPlaying() const {
  if (!playing_) return false;
  if (Audio::HasDevice() && clip && clip->hasSamples()) return Audio::VoicePlaying(voice_);
  // No device (or no samples): a looping clip plays for ever, a one-shot is over at once.
  return loop;
}

uint64_t AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return 0;
  Audio::Open();
  lastOneShot_ = Audio::StartVoice(this, std::move(oneShot), pitch, false, volumeScale);
  return lastOneShot_;
}

void AudioSource::Apply() { Audio::RefreshVoices(this); }

void AudioSource::LateUpdate() {
  // Flat sources do not depend on position, so they need no refresh per frame.
  if (spatialBlend > 0.0f) Audio::RefreshVoices(this);
}

void AudioSource::OnDestroy() {
  Audio::ReleaseSource(this);
  voice_ = 0;
  playing_ = false;
}

}  // namespace eng

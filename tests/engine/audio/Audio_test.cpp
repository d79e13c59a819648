/*
 * Plays generated WAV files through SDL_mixer on SDL's dummy driver, so no sound hardware is
 * needed. A source starts a voice, and the tests ask eng::Audio about that voice by its number,
 * where 0 means none was started. Changes to a source's own fields reach a playing voice through
 * Apply or LateUpdate, while listener changes go through eng::Audio. The device and the listener
 * settings are global, so TearDown closes the one and resets volume and pose.
 */
#include "engine/audio/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of a sine, so the tests know each clip's exact length.
void WriteTone(const fs::path& path, double seconds, int rate = 44100) {
  // Half a second at 44100 gives 22050 frames of one 16-bit sample each.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::vector<int16_t> data(frames);
  // A peak of 8000 stays well inside the 16-bit range of 32767, so the cast cannot overflow.
  for (uint32_t i = 0; i < frames; ++i) data[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
  std::ofstream f(path, std::ios::binary);
  // Writes the bytes in the machine's own order. WAV fields are little-endian, so this relies on a
  // little-endian host.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus the
  // samples, or 44136 for 22050 frames.
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  // The format block is 16 bytes: PCM, one channel, the sample rate, the bytes per second, the
  // bytes per frame and the bits per sample. With one 16-bit channel a frame is 2 bytes, so the
  // byte rate is rate * 2.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  f.write(reinterpret_cast<const char*>(data.data()), frames * 2);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetConsole(false);
    dir_ = fs::temp_directory_path() / ("sandreach_audio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Sounds");
    WriteTone(dir_ / "Sounds" / "tone.wav", 0.5);
    // Long enough not to run out while a test is still checking that it plays.
    WriteTone(dir_ / "Sounds" / "long.wav", 3.0);
    // Clip names such as "Sounds/tone" are looked up below this root, without the file extension.
    eng::Resources::SetDataRoot(dir_);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    // Left to the fixture's destructor, the application would go only after the device was closed.
    // Resetting it here ends it first.
    app_.reset();
    eng::Audio::Close();
    // Volume and pose are not tied to the application, so without these two calls they would carry
    // over into the next test.
    eng::Audio::SetListenerVolume(1.0f);
    eng::Audio::SetListenerPose(glm::vec3(0.0f), glm::vec3(1, 0, 0));
    fs::remove_all(dir_);
  }
  // Makes an object at the given position with a source and its clip, but does not play it, so a
  // test can set loop, volume or blend first.
  eng::AudioSource* NewSource(const std::string& clip, glm::vec3 at = glm::vec3(0.0f)) {
    auto* go = eng::GameObject::Create("Source");
    go->transform().SetPosition(at);
    auto* s = go->AddComponent<eng::AudioSource>();
    s->clip = eng::AudioClip::Load(clip);
    return s;
  }
  fs::path dir_;
  std::unique_ptr<eng::Application> app_ = std::make_unique<eng::Application>();
};

TEST_F(AudioTest, ClipsLoadByResourcePathWithTheirLengthAndAreShared) {
  ASSERT_TRUE(eng::Audio::Open());
  auto a = eng::AudioClip::Load("Sounds/tone");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->length(), 0.5f, 0.002f);
  EXPECT_EQ(a, eng::AudioClip::Load("Sounds/tone"));
  EXPECT_FALSE(eng::AudioClip::Load("Sounds/missing"));
  EXPECT_FALSE(eng::AudioClip::Load("../Sounds/tone"));
  // Pitch 2 plays the same clip in half the time.
  Mix_Chunk* twice = a->ChunkForPitch(2.0f);
  // Each pitch has its own chunk, kept by the clip: pitch 1 and pitch 2 differ, and asking for 2
  // again returns the same pointer.
  ASSERT_NE(twice, nullptr);
  EXPECT_NE(twice, a->ChunkForPitch(1.0f));
  EXPECT_EQ(twice, a->ChunkForPitch(2.0f));

  // Decoded on a worker thread; the first use waits for it.
  auto b = eng::AudioClip::LoadInBackground("Sounds/long");
  ASSERT_TRUE(b);
  // Load finds the clip whose decode was already started and returns that one instead of reading
  // the file again.
  EXPECT_EQ(b, eng::AudioClip::Load("Sounds/long"));
  EXPECT_NEAR(b->length(), 3.0f, 0.002f);
  EXPECT_FALSE(eng::AudioClip::LoadInBackground("Sounds/missing"));
  // Closing the device while a decode runs waits for it.
  eng::AudioClip::LoadInBackground("Sounds/tone");
  eng::Audio::Close();
  EXPECT_FALSE(eng::Audio::HasDevice());
}

TEST_F(AudioTest, GainCombinesVolumeMuteListenerVolumeAndDistance) {
  ASSERT_TRUE(eng::Audio::Open());
  auto* flat = NewSource("Sounds/long");
  flat->loop = true;
  flat->volume = 0.5f;
  flat->Play();
  ASSERT_TRUE(flat->IsPlaying());
  EXPECT_NEAR(eng::Audio::VoiceGain(flat->voice()), 0.5f, 0.01f);

  eng::Audio::SetListenerVolume(0.5f);
  // 0.5 * 0.5 = 0.25. No Apply is needed, since a new listener volume reaches the voices that are
  // already playing.
  EXPECT_NEAR(eng::Audio::VoiceGain(flat->voice()), 0.25f, 0.01f);
  flat->ignoreListenerVolume = true;
  // ignoreListenerVolume is a plain field, so the playing voice does not take it up until Apply.
  flat->Apply();
  EXPECT_NEAR(eng::Audio::VoiceGain(flat->voice()), 0.5f, 0.01f);

  // A muted source keeps playing, silently, so unmuting picks it up where it is.
  flat->mute = true;
  flat->Apply();
  EXPECT_TRUE(flat->IsPlaying());
  EXPECT_EQ(eng::Audio::VoiceGain(flat->voice()), 0.0f);

  // Back to full, so that the next gains depend only on the source's volume and its distance.
  eng::Audio::SetListenerVolume(1.0f);
  auto* far = NewSource("Sounds/long", glm::vec3(4, 0, 0));
  far->spatialBlend = 1.0f;
  far->volume = 0.8f;
  far->loop = true;
  far->Play();
  // The source is 4 units from the listener at the origin, so its volume is divided by 4: 0.8 / 4
  // = 0.2.
  EXPECT_NEAR(eng::Audio::VoiceGain(far->voice()), 0.8f / 4.0f, 0.01f);
  // The listener walks up to it.
  eng::Audio::SetListenerPose(glm::vec3(3.5f, 0, 0), glm::vec3(1, 0, 0));
  // The distance is now 0.5, close enough for full gain. LateUpdate works the gain out again from
  // the new listener pose.
  far->LateUpdate();
  EXPECT_NEAR(eng::Audio::VoiceGain(far->voice()), 0.8f, 0.01f);
}

TEST_F(AudioTest, DistanceGainAndPanAroundTheListener) {
  eng::Audio::SetListenerPose(glm::vec3(10, 0, 0), glm::vec3(0, 0, 1));  // facing -x
  struct Case {
    glm::vec3 at;
    float gain, pan;
  } cases[] = {
      {{10, 0, 0}, 1.0f, 0.0f},   {{10.5f, 0, 0}, 1.0f, 0.0f}, {{12, 0, 0}, 0.5f, 0.0f},
      {{10, 0, 8}, 0.125f, 0.8f}, {{10, 0, -2}, 0.5f, -0.8f},  {{10, 600, 0}, 0.0f, 0.0f},
  };
  // With a minimum distance of 1, gain is 1 / distance: 2 units give 0.5 and 8 give 0.125, while
  // 0.5 units stay at 1. At 600 units, past the maximum of 500, it is 0. The listener's right is
  // +z, so the source at z = 8 pans to 0.8 and the one at z = -2 to -0.8. Straight ahead or behind
  // pans to 0.
  for (const auto& c : cases) {
    EXPECT_NEAR(eng::Audio::DistanceGain(c.at, 1.0f, 500.0f), c.gain, 1e-4f) << c.at.z;
    EXPECT_NEAR(eng::Audio::Pan(c.at), c.pan, 1e-4f) << c.at.z;
  }
}

TEST_F(AudioTest, AListenerObjectCarriesItsPoseToTheAudioSystem) {
  auto* go = eng::GameObject::Create("Camera");
  go->AddComponent<eng::AudioListener>();
  go->transform().SetPosition(glm::vec3(1, 2, 3));
  // The component hands over its pose during a step, so the position set above is not known to
  // eng::Audio before this.
  app_->Step();
  EXPECT_EQ(eng::Audio::ListenerPosition(), glm::vec3(1, 2, 3));
}

TEST_F(AudioTest, StoppedVoiceIsNotMistakenForTheNextOneOnItsChannel) {
  ASSERT_TRUE(eng::Audio::Open());
  auto* a = NewSource("Sounds/long");
  auto* b = NewSource("Sounds/long");
  a->loop = b->loop = true;
  a->Play();
  // Kept apart from the source, so that the old number can still be asked about after Stop.
  const uint64_t first = a->voice();
  a->Stop();
  b->Play();  // takes the channel a just left
  EXPECT_FALSE(a->IsPlaying());
  // The channel is busy again, but with b's voice. The old number must not match just because its
  // channel is playing.
  EXPECT_FALSE(eng::Audio::VoicePlaying(first));
  EXPECT_TRUE(b->IsPlaying());
  // Play again restarts from the start on a new voice.
  b->Play();
  EXPECT_EQ(b->playCount(), 2);
  // The restart ended b's earlier voice, so the two do not overlap.
  EXPECT_EQ(eng::Audio::PlayingVoiceCount(), 1);
}

TEST_F(AudioTest, ABurstOfOneShotsTakesOverTheOldestAndSparesLoops) {
  ASSERT_TRUE(eng::Audio::Open());
  auto* music = NewSource("Sounds/long");
  music->loop = true;
  music->Play();
  auto* s = NewSource("Sounds/long");
  auto clip = eng::AudioClip::Load("Sounds/long");
  std::vector<uint64_t> voices;
  // When no channel is free, a new one-shot takes the channel of the oldest one, so each call
  // still gets a voice. The looping music is passed over.
  for (int i = 0; i < 60; ++i) voices.push_back(s->PlayOneShot(clip));  // more than there are channels
  for (uint64_t v : voices) EXPECT_NE(v, 0u);
  EXPECT_TRUE(eng::Audio::VoicePlaying(voices.back()));
  EXPECT_FALSE(eng::Audio::VoicePlaying(voices.front()));  // the oldest one-shot gave way
  EXPECT_TRUE(music->IsPlaying());
  // Giving way is normal here and must not be logged as a failure to find a channel.
  EXPECT_FALSE(eng::Log::RecentContains("busy"));
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheirObject) {
  ASSERT_TRUE(eng::Audio::Open());
  auto* s = NewSource("Sounds/long");
  auto clip = eng::AudioClip::Load("Sounds/long");
  const uint64_t v1 = s->PlayOneShot(clip, 0.5f);
  const uint64_t v2 = s->PlayOneShot(clip);
  ASSERT_NE(v1, 0u);
  ASSERT_NE(v2, 0u);
  EXPECT_NE(v1, v2);
  EXPECT_NEAR(eng::Audio::VoiceGain(v1), 0.5f, 0.01f);
  // One-shots on the same source get separate voices, so the second does not cut off the first.
  EXPECT_EQ(eng::Audio::PlayingVoiceCount(), 2);
  eng::GameObject::Destroy(s->gameObject());
  // Destroy is followed by a step before the count is read, and by then both voices have ended
  // with their object.
  app_->Step();
  EXPECT_EQ(eng::Audio::PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, ListenerPauseSparesSourcesThatIgnoreIt) {
  ASSERT_TRUE(eng::Audio::Open());
  auto* music = NewSource("Sounds/long");
  auto* sfx = NewSource("Sounds/long");
  music->loop = sfx->loop = true;
  music->ignoreListenerPause = true;
  music->Play();
  sfx->Play();
  eng::Audio::SetListenerPause(true);
  // With -1, Mix_Paused counts the paused channels. Two are playing, and only the one used by sfx
  // is paused.
  EXPECT_EQ(Mix_Paused(-1), 1);
  eng::Audio::SetListenerPause(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
}

// Music streams from its file: one stream sounds at a time, with the same gain, pause and stop
// rules as a decoded clip, and no samples decoded ahead.
TEST_F(AudioTest, StreamedClipsPlayOneAtATimeWithTheirGain) {
  ASSERT_TRUE(eng::Audio::Open());
  auto stream = eng::AudioClip::LoadStream("Sounds/long");
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->streamed());
  // Holds for a stream too, although nothing is decoded ahead.
  EXPECT_TRUE(stream->hasSamples());
  EXPECT_NEAR(stream->length(), 3.0f, 0.01f);
  EXPECT_EQ(stream, eng::AudioClip::LoadStream("Sounds/long"));
  EXPECT_NE(stream, eng::AudioClip::Load("Sounds/long"));  // a decoded copy is another clip
  EXPECT_FALSE(eng::AudioClip::LoadStream("Sounds/missing"));

  auto* a = NewSource("Sounds/long");
  // The decoded clip that NewSource gives each source is replaced by a stream just below.
  auto* b = NewSource("Sounds/tone");
  a->clip = stream;
  b->clip = eng::AudioClip::LoadStream("Sounds/tone");
  a->loop = b->loop = true;
  a->volume = 0.5f;
  a->Play();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_NEAR(eng::Audio::VoiceGain(a->voice()), 0.5f, 0.01f);
  eng::Audio::SetListenerVolume(0.0f);  // streams follow the listener unless told not to
  EXPECT_EQ(eng::Audio::VoiceGain(a->voice()), 0.0f);
  eng::Audio::SetListenerVolume(1.0f);
  eng::Audio::SetListenerPause(true);
  // SDL_mixer plays music apart from its numbered channels, so streams are checked with the
  // Mix_...Music calls.
  EXPECT_EQ(Mix_PausedMusic(), 1);
  eng::Audio::SetListenerPause(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  // A decoded effect plays beside the stream.
  auto* sfx = NewSource("Sounds/tone");
  sfx->Play();
  // The count covers both kinds of voice, one stream and one decoded effect.
  EXPECT_EQ(eng::Audio::PlayingVoiceCount(), 2);

  b->Play();  // the second stream takes over
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_FALSE(a->IsPlaying());
  // a may still hold the number of its old voice, but that number no longer counts as playing once
  // b has taken over the stream.
  EXPECT_FALSE(eng::Audio::VoicePlaying(a->voice()));
  a->Stop();  // stopping the old one leaves the new one alone
  EXPECT_TRUE(b->IsPlaying());
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(AudioTest, WithoutADeviceEverythingKeepsItsStateSilently) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // SDL has no driver of that name, so no device opens. SetUp sets the dummy driver again for the
  // next test.
  EXPECT_FALSE(eng::Audio::Open());
  EXPECT_FALSE(eng::Audio::HasDevice());
  auto clip = eng::AudioClip::Load("Sounds/tone");
  ASSERT_TRUE(clip);  // the file is there, only the samples are not
  EXPECT_FALSE(clip->hasSamples());
  EXPECT_FALSE(eng::AudioClip::Load("Sounds/missing"));

  auto* loop = NewSource("Sounds/tone");
  loop->loop = true;
  loop->Play();
  // Without a device the source keeps its own record of a loop, so code that asks whether the
  // music is on gets the same answer as with sound.
  EXPECT_TRUE(loop->IsPlaying());
  loop->Stop();
  EXPECT_FALSE(loop->IsPlaying());
  auto* once = NewSource("Sounds/tone");
  once->Play();
  // A clip that does not loop has no voice whose end could be noticed, so it counts as finished at
  // once and nothing waits on it forever.
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->PlayOneShot(clip), 0u);
  eng::Audio::SetListenerVolume(0.0f);
  EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f);
}

}  // namespace

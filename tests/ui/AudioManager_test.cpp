/*
 * Runs the music and effects manager inside a real application loop on SDL's dummy audio driver
 * and judges the result by the gain of the mixer's voices. Each test starts from its own temporary
 * settings file and a fresh Application; most then call Launch(), which adds the three tracks and
 * runs one frame. The settings keys IsBgmMute and IsSfxMute carry the mutes, so tests set them
 * before a launch or read them back from disk. Music is muted on its own sources and effects
 * through the global listener volume, and the tests check that neither route disturbs the other.
 */
#include "ui/AudioManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "ui/SfxSoundController.h"

namespace fs = std::filesystem;

namespace {

// The position of a path here is the track number given to PlayBGM and Track: 0 is the main theme,
// 1 the festival, 2 the ship. Reordering the list changes what the tests below play.
const char* const kTracks[] = {"Sounds/bgm/bgm_main", "Sounds/bgm/bgm_festival", "Sounds/bgm/bgm_ship"};

class AudioManagerTest : public ::testing::Test {
 protected:
  // The audio driver is chosen before anything opens a device, so no sound hardware is needed.
  // Settings and data root follow, and the application comes last, so both are in place before its
  // first frame.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    // The process id together with the test name keeps parallel runs and neighbouring tests out of
    // each other's settings file.
    dir_ = fs::temp_directory_path() / ("sandreach_audiomgr_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so an aborted run may have left a directory of the same name;
    // an old settings.db in it would decide the mutes at launch.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settingsPath_ = (dir_ / "settings.db").string();
    settings_ = std::make_unique<eng::Settings>(settingsPath_);
    eng::SetSettings(settings_.get());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    app_ = std::make_unique<eng::Application>();
  }
  // The application goes while the settings still exist, and the global settings pointer is
  // cleared before the object behind it is freed. The listener volume is process-wide: a test that
  // ends with effects muted leaves it at 0, which would silence effects in the next one.
  void TearDown() override {
    app_.reset();
    eng::Audio::Close();
    eng::Audio::SetListenerVolume(1.0f);
    eng::SetSettings(nullptr);
    settings_.reset();
    fs::remove_all(dir_);
  }
  // What launch does: the manager, the three tracks in order, then the first frame.
  AudioManager* Launch() {
    AudioManager* am = AudioManager::GetSharedInstance();
    for (const char* t : kTracks) am->AddBgmAudioClip(t, true);
    // By the end of this frame a stored effect mute has reached the listener and IsSfxMute is in
    // the file. A test that wants a setting to count at launch has to write it before calling
    // Launch().
    app_->Step();
    return am;
  }
  // The value a fresh process would read: the file itself, not the instance in memory.
  int Stored(const std::string& key) {
    // -1 stands for a key that is not in the file, which keeps it apart from a stored 0 or 1.
    eng::Settings reread(settingsPath_, eng::Settings::Open::ExistingOnly);
    EXPECT_TRUE(reread.IsOpen()) << reread.Error();
    return reread.HasKey(key) ? reread.GetInt(key, -99) : -1;
  }
  static eng::AudioSource* Track(int i) { return AudioManager::bgmAudioSourceList.at(i); }
  // The voice's gain already has mute, source volume, listener volume and distance worked in, so
  // it tells what would be heard where the source's single fields do not.
  static float Gain(const eng::AudioSource* s) { return eng::Audio::VoiceGain(s->voice()); }

  fs::path dir_;
  std::string settingsPath_;
  std::unique_ptr<eng::Settings> settings_;
  std::unique_ptr<eng::Application> app_;
};

TEST_F(AudioManagerTest, OnePersistentManagerWithTheTracksInOrder) {
  AudioManager* am = Launch();
  ASSERT_TRUE(eng::Audio::HasDevice());
  EXPECT_EQ(AudioManager::GetSharedInstance(), am);
  EXPECT_EQ(am->gameObject()->name(), "AudioManager");
  ASSERT_EQ(AudioManager::bgmAudioSourceList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    eng::AudioSource* s = Track(i);
    ASSERT_TRUE(s->clip) << kTracks[i];
    EXPECT_EQ(s->clip->path(), kTracks[i]);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->spatialBlend, 0.0f);
    // Effects are muted by setting the listener volume to 0, so a track that followed the listener
    // would fall silent together with them.
    EXPECT_TRUE(s->ignoreListenerVolume);
    EXPECT_TRUE(s->ignoreListenerPause);
  }
  // -1 means no track is playing: adding a clip does not start it.
  EXPECT_EQ(am->GetPlayingBgmIndex(), -1);
  // The manager and its music survive a scene change.
  eng::SceneRegistry::Register("Next", [](eng::Scene&) {});
  ASSERT_TRUE(eng::SceneManager::LoadScene("Next"));
  app_->Step();
  EXPECT_EQ(AudioManager::Instance, am);
  EXPECT_EQ(AudioManager::bgmAudioSourceList.size(), 3u);
}

TEST_F(AudioManagerTest, PlayBgmKeepsARunningTrackAndSwitchesOthers) {
  AudioManager* am = Launch();
  am->PlayBGM(0, 1.0f);
  EXPECT_EQ(am->GetPlayingBgmIndex(), 0);
  am->PlayBGM(0, 1.0f);  // already playing: not restarted
  // playCount tells a restart from a track left alone. It stays at 1 after two calls in a row and
  // reaches 2 below, once other tracks have played in between.
  EXPECT_EQ(Track(0)->playCount(), 1);
  // Kept before the switch, so that the mixer can be asked about this very voice once track 0 has
  // stopped.
  const uint64_t voice = Track(0)->voice();

  am->PlayBGM(2, 1.0f);  // the ship arrives
  EXPECT_EQ(am->GetPlayingBgmIndex(), 2);
  EXPECT_FALSE(Track(0)->IsPlaying());
  EXPECT_FALSE(eng::Audio::VoicePlaying(voice));
  // Just the ship's track: the old one is cut within the call, with no frame run in between.
  EXPECT_EQ(eng::Audio::PlayingVoiceCount(), 1);

  am->PlayBGM(1, 1.0f);
  EXPECT_EQ(am->GetPlayingBgmIndex(), 1);
  am->PlayBGM(0, 1.0f);  // back to the main theme: from its start again
  EXPECT_EQ(Track(0)->playCount(), 2);

  am->StopBGM();
  EXPECT_EQ(am->GetPlayingBgmIndex(), -1);
  am->PlayBGM(7, 1.0f);  // no such track: nothing happens
  EXPECT_EQ(am->GetPlayingBgmIndex(), -1);
}

TEST_F(AudioManagerTest, MusicMuteIsStoredAndHoldsAcrossTrackSwitches) {
  AudioManager* am = Launch();
  EXPECT_FALSE(AudioManager::IsBgmMute());
  am->PlayBGM(0, 1.0f);
  am->SetMute(true);
  EXPECT_EQ(Stored("IsBgmMute"), 1);
  EXPECT_TRUE(eng::Log::RecentContains("MUTE"));
  EXPECT_TRUE(AudioManager::IsBgmMute());
  // A muted track keeps running at gain 0, so GetPlayingBgmIndex still names it and unmuting needs
  // no restart.
  EXPECT_EQ(Gain(Track(0)), 0.0f);

  am->PlayBGM(1, 1.0f);  // the festival starts while music is muted
  EXPECT_EQ(am->GetPlayingBgmIndex(), 1);
  EXPECT_TRUE(Track(1)->mute);
  EXPECT_EQ(Gain(Track(1)), 0.0f);

  am->SetMute(false);
  EXPECT_EQ(Stored("IsBgmMute"), 0);
  // Covers track 0, which was stopped while muted, and track 2, which never played, as well as the
  // running one.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Track(i)->mute);
  EXPECT_EQ(Gain(Track(1)), 1.0f);
}

TEST_F(AudioManagerTest, PlayBgmTakesTheMuteFromTheStoredSetting) {
  settings_->SetInt("IsBgmMute", 1);
  AudioManager* am = Launch();
  am->PlayBGM(0, 1.0f);
  EXPECT_EQ(am->GetPlayingBgmIndex(), 0);
  EXPECT_EQ(Gain(Track(0)), 0.0f);
  // The stored value is what counts when a track starts, not what the source held before.
  settings_->SetInt("IsBgmMute", 0);
  // SetInt goes past SetMute, so no source has been told of the change. Track 1 sounding at full
  // gain shows that PlayBGM reads the key at each start.
  am->PlayBGM(1, 1.0f);
  EXPECT_FALSE(Track(1)->mute);
  EXPECT_EQ(Gain(Track(1)), 1.0f);
}

TEST_F(AudioManagerTest, EffectMuteSilencesEffectsThroughTheListenerButNotMusic) {
  AudioManager* am = Launch();
  EXPECT_EQ(Stored("IsSfxMute"), 0);  // written by the manager's start
  am->PlayBGM(0, 1.0f);
  am->SetSfxMute(true);
  EXPECT_EQ(Stored("IsSfxMute"), 1);
  EXPECT_TRUE(AudioManager::IsSfxMute());
  EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f);
  EXPECT_FALSE(AudioManager::IsBgmMute());
  EXPECT_EQ(Gain(Track(0)), 1.0f);

  am->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f, false);
  // The source remembers just its latest one-shot, so the handle is fetched before the next sound
  // replaces it.
  const uint64_t button = am->sfxSource()->lastOneShotVoice();
  ASSERT_TRUE(eng::Audio::VoicePlaying(button));
  // The voice runs, but its 0.8 is multiplied by a listener volume of 0.
  EXPECT_EQ(eng::Audio::VoiceGain(button), 0.0f);
  // An effect asked to ignore the listener volume is still heard.
  am->PlaySimpleSound("Sounds/sfx/sfx_get_gold", 0.8f, true);
  EXPECT_NEAR(eng::Audio::VoiceGain(am->sfxSource()->lastOneShotVoice()), 0.8f, 0.01f);

  am->PlaySimple3DSound("Sounds/Animal/cat-meow", glm::vec3(0.5f, 0, 0), 0.095f);
  // A positional sound gets a temporary object of its own, which can be found by this name.
  auto* call = eng::GameObject::Find("One shot audio");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(Gain(call->GetComponent<eng::AudioSource>()), 0.0f);

  am->SetSfxMute(false);
  EXPECT_EQ(eng::Audio::ListenerVolume(), 1.0f);
  EXPECT_EQ(Stored("IsSfxMute"), 0);
  EXPECT_EQ(Gain(Track(0)), 1.0f);
}

TEST_F(AudioManagerTest, StoredEffectMuteHoldsFromTheFirstFrame) {
  settings_->SetInt("IsSfxMute", 1);
  settings_->Save();
  Launch();
  EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f);
  // The launch writes this key too; it has to write back the stored 1 and not the 0 of a first
  // start.
  EXPECT_EQ(Stored("IsSfxMute"), 1);
}

TEST_F(AudioManagerTest, BgmVolumeFollowsAdvertsAndComesBackAtOne) {
  AudioManager* am = Launch();
  am->SetBgmVolume(0.4f);
  am->PlayBGM(0, 1.0f);
  // The 1.0 given to PlayBGM does not replace the volume set before: the gain is 0.4 and not 1.
  EXPECT_NEAR(Gain(Track(0)), 0.4f, 0.01f);

  am->SetBgmVolume(0.0f);  // an advert starts
  EXPECT_EQ(Gain(Track(0)), 0.0f);
  am->PlayBGM(2, 1.0f);  // a track started during the advert stays silent
  EXPECT_EQ(Gain(Track(2)), 0.0f);

  am->SetBgmVolume(1.0f);  // the advert is over: full volume, not the 0.4 from before
  EXPECT_EQ(am->bgmVolume, 1.0f);
  EXPECT_EQ(Gain(Track(2)), 1.0f);
  am->PlayBGM(0, 1.0f);
  EXPECT_EQ(Gain(Track(0)), 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Track(i)->volume, 1.0f);
}

TEST_F(AudioManagerTest, PositionalCallIsRemovedASecondAfterItEnds) {
  AudioManager* am = Launch();
  am->PlaySimple3DSound("Sounds/Animal/dog-barking", glm::vec3(4, 0, 0), 0.095f);
  auto* go = eng::GameObject::Find("One shot audio");
  ASSERT_NE(go, nullptr);
  auto* s = go->GetComponent<eng::AudioSource>();
  EXPECT_EQ(s->spatialBlend, 1.0f);
  EXPECT_EQ(go->transform().position(), glm::vec3(4, 0, 0));
  // Loudness falls with distance: 0.095 at 4 units gives 0.095 / 4 = 0.02375. Without the
  // fall-off, 0.095 would lie far outside the tolerance.
  EXPECT_NEAR(Gain(s), 0.095f / 4.0f, 0.008f);
  // Worked out now because the source and its clip pointer go away with the object. The loops stop
  // 0.1 s before and after this moment, two steps of 0.05 s, so rounding to whole frames cannot
  // decide the result.
  const double end = eng::Time::time + s->clip->length() + 1.0;
  while (eng::Time::time < end - 0.1) app_->Step(0.05);
  EXPECT_NE(eng::GameObject::Find("One shot audio"), nullptr);
  while (eng::Time::time < end + 0.1) app_->Step(0.05);
  EXPECT_EQ(eng::GameObject::Find("One shot audio"), nullptr);
}

TEST_F(AudioManagerTest, OneShotsByNameAndMissingClips) {
  AudioManager* am = Launch();
  auto* go = eng::GameObject::Create("Door");
  go->AddComponent<SfxSoundController>()->OneShotSimpleSound("Sounds/sfx/sfx_building");
  // The door has no effect source of its own in this check: its controller plays through the
  // manager's shared one, at 0.8.
  EXPECT_NEAR(eng::Audio::VoiceGain(am->sfxSource()->lastOneShotVoice()), 0.8f, 0.01f);
  // Compared with a count and not with zero, since the door's sound may still be running.
  const int before = eng::Audio::PlayingVoiceCount();
  am->PlaySimpleSound("Sounds/sfx/no_such_sound", 0.8f, false);
  am->PlaySimple3DSound("Sounds/Animal/no-such-call", glm::vec3(0.0f), 0.1f);
  EXPECT_EQ(eng::Audio::PlayingVoiceCount(), before);
  // A missing clip must not leave an empty carrier object in the scene.
  EXPECT_EQ(eng::GameObject::Find("One shot audio"), nullptr);
}

// Every sound the game names is shipped and decodes; the music has its loop lengths.
TEST_F(AudioManagerTest, EverySoundOfTheGameIsShipped) {
  // Launch() is not used here, so the device is opened by hand before clips are loaded.
  ASSERT_TRUE(eng::Audio::Open());
  // The music has windows of 0.2 s, because a cut or padded file would spoil the loop. Effects
  // have wide bounds that catch just an empty or plainly wrong file.
  const struct {
    const char* path;
    float minSeconds, maxSeconds;
  } sounds[] = {
      {"Sounds/bgm/bgm_main", 76.7f, 76.9f},
      {"Sounds/bgm/bgm_festival", 47.9f, 48.1f},
      {"Sounds/bgm/bgm_ship", 19.1f, 19.3f},
      {"Sounds/sfx/ui_button", 0.05f, 0.5f},
      {"Sounds/sfx/sfx_building", 0.3f, 3.0f},
      {"Sounds/sfx/sfx_get_gold", 0.2f, 2.0f},
      {"Sounds/sfx/get_gem", 0.2f, 2.0f},
      {"Sounds/sfx/sfx_get_sun", 0.2f, 2.0f},
      {"Sounds/sfx/sfx_shutter", 0.05f, 1.0f},
      {"Sounds/sfx/ui_animal_lvup", 0.2f, 2.0f},
      {"Sounds/sfx/sfx_animal_get", 0.2f, 2.0f},
      {"Sounds/sfx/sfx_gacha", 0.5f, 3.0f},
      {"Sounds/sfx/sfx_build_pyramid", 0.5f, 3.0f},
      {"Sounds/sfx/sfx_construction_ready", 0.2f, 2.0f},
      {"Sounds/sfx/ui_quest_clear", 0.3f, 2.0f},
      {"Sounds/sfx/sfx_get_buff", 0.3f, 2.0f},
      {"Sounds/sfx/ui_building_lvup", 0.2f, 2.0f},
      {"Sounds/Animal/cat-meow", 0.2f, 3.0f},
      {"Sounds/Animal/cow-moo", 0.2f, 3.0f},
      {"Sounds/Animal/dog-barking", 0.2f, 3.0f},
      {"Sounds/Animal/elephant-trumpeting1", 0.2f, 3.0f},
      {"Sounds/Animal/horse-whinny", 0.2f, 3.0f},
      {"Sounds/Animal/wolf-howl", 0.2f, 3.0f},
  };
  for (const auto& s : sounds) {
    auto clip = eng::AudioClip::Load(s.path);
    ASSERT_TRUE(clip) << s.path;
    EXPECT_TRUE(clip->hasSamples()) << s.path;
    EXPECT_GE(clip->length(), s.minSeconds) << s.path;
    EXPECT_LE(clip->length(), s.maxSeconds) << s.path;
  }
}

}  // namespace

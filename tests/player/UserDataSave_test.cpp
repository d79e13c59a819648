// The local store: saving and loading through a real settings file, the kept-aside unreadable
// text and the backup, the cloud hand-over, and the two player settings beside the record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/CloudSlots.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/Base64.h"
#include "player/PlayerStatJson.h"
#include "player/UserData.h"
#include "tests/player/PlayedRecord.h"

namespace {

namespace fs = std::filesystem;

// Runs UserData against a real settings file in a directory of its own per test. settings_ plays
// the app's handle and is registered with the engine, while the tests open further eng::Settings
// on path_ to see what reached the file. The record in UserData::playerData is static: neither
// SetUp, TearDown nor Reopen clears it, so a test that must prove a load resets it or expects a
// value that memory does not hold.
class UserDataSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and the test name keeps the tests of one run
    // apart.
    dir_ = fs::temp_directory_path() / ("sandreach_save_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a directory left by an aborted run could otherwise hand this test
    // an old record.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.db").string();
    eng::SetDevice(&device_);
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    Reopen();
  }
  void TearDown() override {
    // The engine was given a raw pointer, so it is cleared before settings_ is destroyed. The
    // directory goes last, once the handle on the file is closed.
    eng::SetSettings(nullptr);
    settings_.reset();
    eng::SetDevice(nullptr);
    eng::Log::SetConsole(true);
    fs::remove_all(dir_);
  }
  // What the cloud slot holds now.
  static std::vector<uint8_t> SlotBytes(eng::FolderCloudSlots& slots) {
    // The callback fills got by reference and the value is returned right after Load, so this
    // relies on FolderCloudSlots answering before Load returns. If no bytes are delivered the
    // result is empty.
    std::vector<uint8_t> got;
    slots.Load(
        "EgyptData", false, [&](std::vector<uint8_t> b) { got = std::move(b); }, nullptr);
    return got;
  }
  // A fresh start of the app on the same file.
  void Reopen() {
    // The global pointer goes first because the assignment below destroys the old Settings.
    // make_unique runs before that, so the old and the new handle are briefly open on the same
    // file.
    eng::SetSettings(nullptr);
    settings_ = std::make_unique<eng::Settings>(path_);
    // A failed ASSERT leaves Reopen but not the test that called it; the engine then stays without
    // settings.
    ASSERT_TRUE(settings_->IsOpen()) << settings_->Error();
    eng::SetSettings(settings_.get());
  }
  eng::Settings& S() { return *settings_; }
  // A record past the tutorial, so that loading keeps it.
  static void MakePlayed(int gem) { MakePlayedRecord(gem); }
  // Reads through a fresh handle instead of S(), so the answer comes from the file and not from
  // what the app's handle holds.
  std::string Stored() { return eng::Settings(path_).GetString(UserData::kGameDataKey); }

  fs::path dir_;
  std::string path_;
  std::unique_ptr<eng::Settings> settings_;
  eng::ManualDevice device_;
};

TEST_F(UserDataSaveTest, FirstStartMakesANewRecordAndWritesNothing) {
  UserData::LoadData();
  EXPECT_TRUE(eng::Log::RecentContains("No Data"));
  EXPECT_EQ(UserData::GetPlayerData().houseVillageCount, 1);
  EXPECT_FALSE(eng::Settings(path_).HasKey(UserData::kGameDataKey));

  S().SetString(UserData::kGameDataKey, "");  // an empty text is no record either
  Reopen();
  eng::Log::ClearRecent();
  UserData::LoadData();
  EXPECT_TRUE(eng::Log::RecentContains("No Data"));
}

TEST_F(UserDataSaveTest, SavingBeforeTheRecordIsLoadedLeavesTheStoredOneAlone) {
  MakePlayed(42);
  ASSERT_TRUE(UserData::SaveData());
  const std::string stored = Stored();
  // Drops the record from memory alone; the file still holds gem 42. The save that follows has
  // nothing to write, so it must return false and call the failure callback, its fifth argument,
  // instead of replacing the stored text.
  UserData::playerData.reset();  // a fresh start, before LoadData
  bool failed = false;
  EXPECT_FALSE(UserData::SaveData(false, false, {}, {}, [&] { failed = true; }));
  EXPECT_TRUE(failed);
  EXPECT_EQ(Stored(), stored);
  UserData::LoadData();
  EXPECT_EQ(UserData::GetPlayerData().gem, 42);
}

TEST_F(UserDataSaveTest, SavedRecordLoadsBackAndThePreviousOneIsKeptAsBackup) {
  MakePlayed(11);
  ASSERT_TRUE(UserData::SaveData());
  const std::string first = Stored();
  ASSERT_FALSE(first.empty());
  UserData::GetPlayerData().gem = 22;
  ASSERT_TRUE(UserData::SaveData());
  const std::string second = Stored();
  {
    // After saving gem 11 and then gem 22, the backup must equal the first stored text character
    // for character.
    eng::Settings view(path_);
    EXPECT_EQ(view.GetString(UserData::kBackupKey), first);
  }
  const std::string json = PlayerStatJson::ToJson(UserData::GetPlayerData());

  Reopen();
  // Without this the comparison below could pass on the record still in memory.
  UserData::playerData.reset();
  UserData::LoadData();
  EXPECT_EQ(PlayerStatJson::ToJson(UserData::GetPlayerData()), json);
  // Loading saves the (unchanged) record again: the backup stays the one before.
  EXPECT_EQ(Stored(), second);
  // If saving an identical text also moved it into the backup, gem 22 would sit under both keys
  // and a single restart would lose the gem 11 record.
  EXPECT_EQ(eng::Settings(path_).GetString(UserData::kBackupKey), first);
}

TEST_F(UserDataSaveTest, UnreadableRecordIsKeptAsideAndTheBackupTakesOver) {
  MakePlayed(11);
  UserData::SaveData();
  UserData::GetPlayerData().gem = 22;
  UserData::SaveData();
  // 200 is a multiple of four, so the cut text still forms 50 whole Base64 groups, or 150 bytes.
  // Decoding gets through and it is the record inside that fails to read.
  const std::string garbage = Stored().substr(0, 200);  // a cut-off text, still Base64
  // Written straight into the settings, past SaveData, so the backup keeps the gem 11 record that
  // the second save put there.
  S().SetString(UserData::kGameDataKey, garbage);
  ASSERT_TRUE(S().Save());

  Reopen();
  // Memory still holds gem 22 here, so the 11 expected next shows that the load really went to the
  // backup.
  UserData::LoadData();
  EXPECT_EQ(UserData::GetPlayerData().gem, 11);  // the previous good record
  EXPECT_TRUE(eng::Log::RecentContains("could not be read"));
  EXPECT_TRUE(eng::Log::RecentContains("GameDataUnreadable1"));
  eng::Settings view(path_);
  EXPECT_EQ(view.GetString("GameDataUnreadable1"), garbage);
  // The backup is still the good record, not the unreadable text.
  EXPECT_EQ(UserData::FromStoredText(view.GetString(UserData::kBackupKey))->gem, 11);
  EXPECT_EQ(UserData::FromStoredText(view.GetString(UserData::kGameDataKey))->gem, 11);
}

TEST_F(UserDataSaveTest, UnreadableRecordWithoutBackupStartsANewOneAndKeepsTheText) {
  // Three ways to be unreadable: characters outside Base64, valid Base64 around four bytes that
  // are no record, and a text four characters over the size limit.
  for (const std::string text : {std::string("not base64 at all!"), Base64::Encode(std::vector<uint8_t>{0, 1, 2, 3}),
                                 std::string(UserData::kMaxStoredTextBytes + 4, 'A')}) {
    // The pass before left a kept text behind. Clearing the numbered keys lets the next text land
    // in GameDataUnreadable1 again, and without a backup there is no older record to fall back on.
    S().DeleteKey(UserData::kBackupKey);
    for (int n = 1; n < 4; ++n) S().DeleteKey("GameDataUnreadable" + std::to_string(n));
    S().SetString(UserData::kGameDataKey, text);
    ASSERT_TRUE(S().Save());
    Reopen();
    eng::Log::ClearRecent();
    UserData::LoadData();
    EXPECT_EQ(UserData::GetPlayerData().houseVillageCount, 1);
    EXPECT_TRUE(eng::Log::RecentContains("Starting a new player record"));
    eng::Settings view(path_);
    EXPECT_EQ(view.GetString("GameDataUnreadable1"), text);
    EXPECT_FALSE(view.HasKey(UserData::kBackupKey));  // the unreadable text never becomes the backup
    EXPECT_TRUE(UserData::FromStoredText(view.GetString(UserData::kGameDataKey)));
  }
}

TEST_F(UserDataSaveTest, RecordBeforeTheEndOfTheTutorialStartsOverAndOlderRecordsAreUpgraded) {
  MakePlayed(5);
  // SaveData stores a record with an unfinished tutorial; it is LoadData that turns it down, so
  // gem falls from 5 to 0 and Luxor is locked again.
  UserData::GetPlayerData().isTutorialClear = false;
  UserData::SaveData();
  Reopen();
  UserData::LoadData();
  EXPECT_EQ(UserData::GetPlayerData().gem, 0);
  EXPECT_EQ(UserData::GetPlayerData().villageState[VillageType::Luxor].state, Building_Direction::Lock);

  MakePlayed(5);
  PlayerStat& p = UserData::GetPlayerData();
  p.currentPyramidLevel = Pyramid_Level::Pyramid_Level_6;
  // These four lines make the record look old. The missing Daily_Capture does double duty: the
  // upgrade adds it, and its absence is also what makes the upgrade clear isNileExplain.
  p.homingPigeonList.reset();
  p.attendanceCount = 0;
  p.dailyQuestCount.Remove(QuestType::Daily_Capture);
  p.isNileExplain = true;
  UserData::SaveData();
  Reopen();
  UserData::LoadData();
  // Fetched anew because LoadData has put another record in place since p was taken.
  PlayerStat& q = UserData::GetPlayerData();
  EXPECT_EQ(q.gem, 5);
  ASSERT_TRUE(q.homingPigeonList.has_value());
  EXPECT_EQ(q.homingPigeonList->size(), 5u);
  EXPECT_EQ(q.attendanceCount, 1);
  EXPECT_TRUE(q.dailyQuestCount.ContainsKey(QuestType::Daily_Capture));
  EXPECT_FALSE(q.isNileExplain);
  // ... and the upgraded record is what is stored now.
  auto stored = UserData::FromStoredText(Stored());
  ASSERT_TRUE(stored);
  EXPECT_EQ(PlayerStatJson::ToJson(*stored), PlayerStatJson::ToJson(q));
}

TEST_F(UserDataSaveTest, CloudSaveGetsTheStoredBytesOnlyWhenAsked) {
  MakePlayed(3);
  UserData::SaveData(true, true);  // no slots on this platform yet
  EXPECT_TRUE(eng::Log::RecentContains("Not Supported in editor"));
  EXPECT_FALSE(Stored().empty());  // the local store happened anyway

  // The desktop's slots: a file per slot beside the settings.
  eng::FolderCloudSlots slots(dir_ / "cloud");
  eng::SetCloudSlots(&slots);
  int successes = 0;
  // Both saves below hand over the counting callback and one call is expected in total, so an
  // extra report from either would show.
  UserData::SaveData(false, false, {}, [&] { ++successes; });
  EXPECT_FALSE(fs::exists(slots.PathOf("EgyptData")));
  UserData::SaveData(true, true, {}, [&] { ++successes; });
  // The slot holds the serialised bytes themselves and the settings hold their Base64 text, so
  // encoding the slot must give exactly the stored text.
  EXPECT_EQ(Base64::Encode(SlotBytes(slots)), Stored());
  EXPECT_EQ(successes, 1);
}

TEST_F(UserDataSaveTest, CloudCopyIsTakenOverUnlessItCannotBeRead) {
  MakePlayed(40);
  // A copy by value, serialised before MakePlayed(7) replaces the record. Memory and file then
  // hold gem 7, so a later 40 can have come from the cloud bytes alone.
  PlayerStat cloud = UserData::GetPlayerData();
  cloud.isTutorialClear = false;  // a cloud copy need not have finished the tutorial
  cloud.homingPigeonList.reset();
  const std::vector<uint8_t> bytes = UserData::ObjectToByteArray(cloud);
  MakePlayed(7);
  UserData::SaveData();

  eng::FolderCloudSlots slots(dir_ / "cloud");
  eng::SetCloudSlots(&slots);
  int ok = 0, failed = 0;
  UserData::CloudLoad(
      UserData::kCloudFileName, false, {}, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(failed, 1);  // nothing in the slot yet
  // Restarts the count so that the final check of 1 stands for the unreadable slot and not for the
  // empty one.
  failed = 0;
  slots.Save("EgyptData", bytes, false, nullptr);
  UserData::CloudLoad(
      UserData::kCloudFileName, false, {}, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(UserData::GetPlayerData().gem, 40);
  EXPECT_EQ(UserData::GetPlayerData().homingPigeonList->size(), 5u);  // upgraded
  EXPECT_EQ(UserData::FromStoredText(Stored())->gem, 40);             // stored locally
  EXPECT_EQ(Base64::Encode(SlotBytes(slots)), Stored());              // and written back to the cloud

  // Bytes that are not a record, or a copy whose starting buildings are locked, change nothing.
  PlayerStat locked = UserData::GetPlayerData();
  locked.villageState[VillageType::Neo_Abydos].state = Building_Direction::Lock;
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{1, 2, 3}, UserData::ObjectToByteArray(locked)}) {
    EXPECT_FALSE(UserData::OverwriteData(bad));
    EXPECT_EQ(UserData::GetPlayerData().gem, 40);
  }
  slots.Save("EgyptData", {9, 9, 9}, false, nullptr);
  UserData::CloudLoad(
      UserData::kCloudFileName, false, {}, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(failed, 1);
}

TEST_F(UserDataSaveTest, ImportedTextReplacesTheRecordAndKeepsTheOldOneAsBackup) {
  MakePlayed(1);
  UserData::SaveData();
  const std::string before = Stored();
  // Changes the record in memory without saving; the file keeps gem 1, which is what the import
  // has to move into the backup.
  MakePlayed(2);
  const std::string pasted = UserData::ToStoredText(UserData::GetPlayerData());

  std::string error;
  eng::Settings file(path_);
  ASSERT_TRUE(UserData::ReplaceStoredRecord(file, pasted, &error)) << error;
  {
    eng::Settings view(path_);
    EXPECT_EQ(view.GetString(UserData::kGameDataKey), pasted);
    EXPECT_EQ(view.GetString(UserData::kBackupKey), before);
  }

  // Refused texts change nothing and say why.
  MakePlayed(3);
  UserData::GetPlayerData().isTutorialClear = false;
  struct Case {
    std::string text;
    const char* why;
  };
  // One case per stage of the test: Base64 that does not hold a readable record, text that is not
  // Base64, and a good record whose tutorial is unfinished.
  for (const Case& c : {Case{"AAEAAAD/////AQAAAAAAAAAM", "cannot be read"}, Case{"%%%", "Base64"},
                        Case{UserData::ToStoredText(UserData::GetPlayerData()), "tutorial"}}) {
    // Emptied so that a reason left by the previous case cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(UserData::ReplaceStoredRecord(file, c.text, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    eng::Settings view(path_);
    EXPECT_EQ(view.GetString(UserData::kGameDataKey), pasted);
  }

  // An unreadable stored text is kept aside rather than made the backup.
  file.SetString(UserData::kGameDataKey, "broken");
  ASSERT_TRUE(file.Save());
  ASSERT_TRUE(UserData::ReplaceStoredRecord(file, pasted, &error)) << error;
  eng::Settings view(path_);
  EXPECT_EQ(view.GetString("GameDataUnreadable1"), "broken");
  // Still the gem 1 text from the first import: with an unreadable current text the backup is left
  // as it was.
  EXPECT_EQ(view.GetString(UserData::kBackupKey), before);
}

TEST_F(UserDataSaveTest, PushNotificationAndSignInSettings) {
  EXPECT_TRUE(UserData::GetPushNotification());  // default "True"
  EXPECT_FALSE(UserData::GetSignIn());           // default "False"
  UserData::SetPushNotification(false);
  UserData::SetSignIn(true);
  {
    eng::Settings view(path_);  // the setters flush
    EXPECT_EQ(view.GetString(UserData::kPushNotificationKey), "False");
    EXPECT_EQ(view.GetString(UserData::kSignInKey), "True");
  }
  EXPECT_FALSE(UserData::GetPushNotification());
  EXPECT_TRUE(UserData::GetSignIn());
  // Just the exact text "True" means yes. An empty text counts as a stored value, so even the push
  // setting reads false here, although it defaults to true while its key is absent.
  for (const char* text : {"true", "TRUE", "1", " True", ""}) {
    S().SetString(UserData::kPushNotificationKey, text);
    S().SetString(UserData::kSignInKey, text);
    EXPECT_FALSE(UserData::GetPushNotification()) << text;
    EXPECT_FALSE(UserData::GetSignIn()) << text;
  }
}

}  // namespace

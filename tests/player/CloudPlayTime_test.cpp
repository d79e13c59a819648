// The cloud slot against played time: a copy holding more play is kept from an automatic save,
// a confirmed save replaces it, a take-over carries the larger total over, sync-tool conflict
// copies resolve to the one with most play, a corrupt copy changes nothing, and an older
// record version in the cloud is upgraded on load. Real files in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/CloudSlots.h"
#include "engine/Device.h"
#include "engine/GameServices.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "player/UserData.h"
#include "tests/player/PlayedRecord.h"

namespace {

namespace fs = std::filesystem;

class CloudPlayTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sandreach_cloudplay_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::SetDevice(&device_);
    eng::Log::SetConsole(false);
    settings_ = std::make_unique<eng::Settings>((dir_ / "settings.db").string());
    eng::SetSettings(settings_.get());
    slots_ = std::make_unique<eng::FolderCloudSlots>(dir_ / "cloud");
    eng::SetCloudSlots(slots_.get());
    eng::Time::realtimeSinceStartup = 0.0;
  }
  void TearDown() override {
    eng::SetCloudSlots(nullptr);
    eng::SetGameServices(nullptr);
    eng::SetSettings(nullptr);
    settings_.reset();
    eng::SetDevice(nullptr);
    eng::Log::SetConsole(true);
    eng::Time::realtimeSinceStartup = 0.0;
    fs::remove_all(dir_);
  }
  // A record with `gem` gems saved after `seconds` more of play; isCloud writes the slot too.
  void Play(int gem, double seconds, bool isCloud, int* ok = nullptr, int* failed = nullptr) {
    if (!UserData::playerData) MakePlayedRecord(gem);
    UserData::GetPlayerData().gem = gem;
    eng::Time::realtimeSinceStartup += seconds;
    UserData::SaveData(
        isCloud, false, {},
        [ok] {
          if (ok) ++*ok;
        },
        [failed] {
          if (failed) ++*failed;
        });
  }
  eng::CloudSlots::SlotInfo Info() {
    eng::CloudSlots::SlotInfo got;
    slots_->Info(
        "EgyptData", false, [&](eng::CloudSlots::SlotInfo i) { got = i; }, nullptr);
    return got;
  }
  int CloudGems() {
    int gems = -1;
    slots_->Load(
        "EgyptData", false, [&](std::vector<uint8_t> b) { gems = UserData::ByteArrayToObject(b)->gem; }, nullptr);
    return gems;
  }
  fs::path dir_;
  eng::ManualDevice device_;
  std::unique_ptr<eng::Settings> settings_;
  std::unique_ptr<eng::FolderCloudSlots> slots_;
};

TEST_F(CloudPlayTimeTest, ALongerPlayedCloudCopyIsKeptUnlessThePlayerChoosesToReplaceIt) {
  // This device has played 100 s; another device's copy in the cloud holds 500 s.
  Play(5, 100, false);
  MakePlayedRecord(77);
  slots_->Save("EgyptData", UserData::ObjectToByteArray(UserData::GetPlayerData()), {"2026/01/01 23:00:00", 500}, false,
               nullptr);
  UserData::GetPlayerData().gem = 5;
  int ok = 0, failed = 0;
  Play(5, 10, true, &ok, &failed);  // older: 110 s against 500 s
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(UserData::lastCloudFailure, UserData::CloudFailure::LongerPlayInCloud);
  EXPECT_EQ(CloudGems(), 77) << "the copy with more play stays";
  EXPECT_EQ(Info().playedSeconds, 500);

  // Asked and confirmed: the player's copy replaces it.
  UserData::CloudSave(
      UserData::ObjectToByteArray(UserData::GetPlayerData()), "", false, {}, [&] { ++ok; }, {}, true);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(CloudGems(), 5);
  EXPECT_EQ(Info().playedSeconds, 110);

  // Newer (more play) saves go through without asking.
  Play(6, 50, true, &ok, &failed);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(CloudGems(), 6);
  EXPECT_EQ(Info().playedSeconds, 160);
}

TEST_F(CloudPlayTimeTest, TakingOverACopyKeepsTheLargerPlayedTotalSoLaterSavesAreNotRefused) {
  Play(3, 20, false);
  MakePlayedRecord(90);
  slots_->Save("EgyptData", UserData::ObjectToByteArray(UserData::GetPlayerData()), {"2026/01/01 09:00:00", 4000},
               false, nullptr);
  MakePlayedRecord(3);
  int ok = 0, failed = 0;
  UserData::CloudLoad(
      "EgyptData", false, {}, [&] { ++ok; }, [&] { ++failed; });
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(UserData::GetPlayerData().gem, 90);
  EXPECT_EQ(UserData::PlayedSeconds(), 4000);
  Play(91, 5, true, &ok, &failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(CloudGems(), 91);
  EXPECT_EQ(Info().playedSeconds, 4005);
  // A copy played less than this device does not lower the total.
  MakePlayedRecord(1);
  slots_->Save("EgyptData", UserData::ObjectToByteArray(UserData::GetPlayerData()), {"", 10}, false, nullptr);
  UserData::CloudLoad(
      "EgyptData", false, {}, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(UserData::PlayedSeconds(), 4005);
}

TEST_F(CloudPlayTimeTest, SyncConflictCopiesResolveToTheOneWithMostPlay) {
  auto bytes = [](int gem) {
    MakePlayedRecord(gem);
    return UserData::ObjectToByteArray(UserData::GetPlayerData());
  };
  slots_->Save("EgyptData", bytes(1), {"2026/01/01 23:00:00", 300}, false, nullptr);
  // A sync tool carried two other devices' copies in beside it, with their descriptions.
  struct Carried {
    const char* name;
    int gem;
    int64_t played;
  };
  eng::FolderCloudSlots other(dir_ / "elsewhere");
  for (Carried c : {Carried{"EgyptData.sync-conflict-20260101-090000-ABC", 2, 900},
                    Carried{"EgyptData (conflicted copy 2026-01-02)", 3, 600}}) {
    other.Save("EgyptData", bytes(c.gem), {"2026/01/01 09:00:00", c.played}, false, nullptr);
    fs::copy_file(dir_ / "elsewhere" / "EgyptData", dir_ / "cloud" / c.name);
    fs::copy_file(dir_ / "elsewhere" / "EgyptData.info", dir_ / "cloud" / (std::string(c.name) + ".info"));
  }
  // A description that belongs to other bytes does not count.
  fs::copy_file(dir_ / "elsewhere" / "EgyptData", dir_ / "cloud" / "EgyptData.sync-conflict-stale");
  std::ofstream(dir_ / "cloud" / "EgyptData.sync-conflict-stale.info") << "saved=x\nplayed=99999\nsize=1\nsum=0\n";

  EXPECT_EQ(Info().playedSeconds, 900) << "the 09:00 copy played longest and wins, whatever the time of day";
  EXPECT_EQ(CloudGems(), 2);
  // A save with more play than every copy settles them.
  UserData::CloudSave(bytes(4), "", false, {}, {}, {}, true);
  EXPECT_EQ(CloudGems(), 4);
  for (const auto& e : fs::directory_iterator(dir_ / "cloud"))
    EXPECT_EQ(e.path().filename().string().find("conflict"), std::string::npos) << e.path();
}

TEST_F(CloudPlayTimeTest, ACorruptCopyChangesNothingAndSaysWhy) {
  Play(12, 30, false);
  const std::string before = settings_->GetString(UserData::kGameDataKey);
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{0, 1, 2, 3}, std::vector<uint8_t>(4096, 0xFF)}) {
    slots_->Save("EgyptData", bad, {"2026/01/01 10:00:00", 99999}, false, nullptr);
    int ok = 0, failed = 0, started = 0;
    UserData::CloudLoad(
        "EgyptData", false, [&] { ++started; }, [&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(started, 0) << "the running game is not stopped for a copy that is refused";
    EXPECT_EQ(UserData::lastCloudFailure, UserData::CloudFailure::Unreadable);
    EXPECT_EQ(UserData::GetPlayerData().gem, 12);
    EXPECT_EQ(settings_->GetString(UserData::kGameDataKey), before);
    EXPECT_EQ(UserData::PlayedSeconds(), 30);
  }
}

TEST_F(CloudPlayTimeTest, AnOlderRecordVersionInTheCloudIsUpgradedOnLoad) {
  MakePlayedRecord(55);
  PlayerStat old = UserData::GetPlayerData();
  old.homingPigeonList.reset();  // before pigeons
  old.attendanceCount = 0;       // before the attendance board
  old.dailyQuestCount = {};      // before the capture quest
  slots_->Save("EgyptData", UserData::ObjectToByteArray(old), false, nullptr);
  MakePlayedRecord(1);
  int ok = 0, started = 0;
  UserData::CloudLoad(
      "EgyptData", false, [&] { ++started; }, [&] { ++ok; }, {});
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(started, 1);
  const PlayerStat& p = UserData::GetPlayerData();
  EXPECT_EQ(p.gem, 55);
  ASSERT_TRUE(p.homingPigeonList);
  EXPECT_EQ(p.homingPigeonList->size(), 5u);
  EXPECT_EQ(p.attendanceCount, 1);
  EXPECT_TRUE(p.dailyQuestCount.ContainsKey(QuestType::Daily_Capture));
  // The upgraded record is what went back to the cloud.
  slots_->Load(
      "EgyptData", false,
      [](std::vector<uint8_t> b) { EXPECT_TRUE(UserData::ByteArrayToObject(b)->homingPigeonList.has_value()); },
      nullptr);
}

TEST_F(CloudPlayTimeTest, SignedOutSavesAndLoadsFailAtOnceUnlessAskedToSignIn) {
  eng::LocalGameServices services(dir_ / "cloud", "Tester");
  eng::SetGameServices(&services);
  MakePlayedRecord(8);
  int ok = 0, failed = 0;
  UserData::SaveData(
      true, false, {}, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(UserData::lastCloudFailure, UserData::CloudFailure::NotSignedIn);
  EXPECT_FALSE(fs::exists(dir_ / "cloud" / "EgyptData"));
  UserData::SaveData(
      true, true, {}, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(services.IsSignedIn());
  EXPECT_EQ(services.PlayerName(), "Tester");
  EXPECT_TRUE(fs::exists(services.ProfilePath()));
  EXPECT_EQ(CloudGems(), 8);
}

}  // namespace

// Records written by .NET's own binary formatter (the Mono peer, built from the record classes
// as the shipped game declares them) must read here field for field, and records we write must
// read there field for field. Both sides print the same JSON of every field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Device.h"
#include "engine/Log.h"
#include "player/Base64.h"
#include "player/PlayerStatCodec.h"
#include "player/PlayerStatJson.h"
#include "player/PlayerStatReader.h"
#include "player/UserData.h"

namespace {

namespace fs = std::filesystem;

// Runs the peer; stdin from a file when given. Returns its stdout, or nullopt on a non-zero exit.
std::optional<std::string> RunPeer(const char* exe, const std::string& args, const std::string& input = {}) {
  std::string cmd = std::string(SANDREACH_MONO) + " " + exe + " " + args;
  fs::path in;
  if (!input.empty()) {
    in = fs::temp_directory_path() / ("sandreach_peer_in_" + std::to_string(::getpid()));
    std::ofstream(in) << input;
    cmd += " < " + in.string();
  }
  cmd += " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  if (!in.empty()) fs::remove(in);
  if (rc != 0) {
    ADD_FAILURE() << "peer " << args << " failed: " << out;
    return std::nullopt;
  }
  return out;
}

std::string Write(const std::string& shape, const char* exe = SANDREACH_RECORD_PEER) {
  return RunPeer(exe, "write " + shape).value_or("");
}
std::string Dump(const std::string& text, const char* exe = SANDREACH_RECORD_PEER) {
  return RunPeer(exe, "dump", text).value_or("");
}

struct Shape {
  const char* name;
  const char* exe;
};

class PeerRecords : public ::testing::TestWithParam<Shape> {};

TEST_P(PeerRecords, ReadFieldForFieldAndWrittenBackTheSame) {
  const Shape& shape = GetParam();
  const std::string theirs = Write(shape.name, shape.exe);
  ASSERT_FALSE(theirs.empty());
  std::string error;
  std::unique_ptr<PlayerStat> record = UserData::FromStoredText(theirs, &error);
  ASSERT_TRUE(record) << error;

  // Their reading of their bytes (by the current classes) is our reading of them.
  const std::string ours = PlayerStatJson::ToJson(*record);
  EXPECT_EQ(ours, Dump(theirs));
  // The lean reader the game loads with takes .NET's own bytes (shared objects and all) and
  // reads them as the general reader does.
  std::unique_ptr<PlayerStat> lean = PlayerStatReader::Read(*Base64::Decode(theirs));
  ASSERT_TRUE(lean);
  EXPECT_EQ(PlayerStatJson::ToJson(*lean),
            PlayerStatJson::ToJson(*PlayerStatCodec::DecodeGeneral(*Base64::Decode(theirs)).record));

  // Our bytes read there as the same record, by the current classes and by the older ones.
  const std::string written = UserData::ToStoredText(*record);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(Dump(written), ours);
  EXPECT_FALSE(Dump(written, SANDREACH_RECORD_PEER_OLD).empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PeerRecords,
                         ::testing::Values(Shape{"new", SANDREACH_RECORD_PEER}, Shape{"late", SANDREACH_RECORD_PEER},
                                           Shape{"old3pigeons", SANDREACH_RECORD_PEER},
                                           Shape{"noDailyCapture", SANDREACH_RECORD_PEER},
                                           Shape{"noPigeonArray", SANDREACH_RECORD_PEER},
                                           Shape{"oldVersion", SANDREACH_RECORD_PEER_OLD}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeerRecordsTest, OlderShapesComeOutOfTheUpgradeAsTheGameExpects) {
  std::string error;
  auto three = UserData::FromStoredText(Write("old3pigeons"), &error);
  ASSERT_TRUE(three) << error;
  UserData::UpgradeRecord(*three);
  ASSERT_EQ(three->homingPigeonList->size(), 5u);
  for (const HomingPigeon& p : *three->homingPigeonList) EXPECT_TRUE(p.isUnlock);  // level 6: all five open
  EXPECT_EQ((*three->homingPigeonList)[1].pigeonDir, HomingPigeonDir::Send);
  EXPECT_EQ((*three->homingPigeonList)[1].rewardMinutes, 30);

  auto none = UserData::FromStoredText(Write("noPigeonArray"), &error);
  ASSERT_TRUE(none) << error;
  EXPECT_FALSE(none->homingPigeonList.has_value());
  UserData::UpgradeRecord(*none);
  std::vector<bool> open;
  for (const HomingPigeon& p : *none->homingPigeonList) open.push_back(p.isUnlock);
  EXPECT_EQ(open, (std::vector<bool>{true, true, true, true, false}));  // level 4

  auto old = UserData::FromStoredText(Write("oldVersion", SANDREACH_RECORD_PEER_OLD), &error);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(old->attendanceCount, 0);  // missing fields read as their zero value
  EXPECT_FALSE(old->attendanceDay.has_value());
  EXPECT_EQ(old->specialPackageAdsTime.ToBinaryRaw(), 0u);
  EXPECT_EQ(old->adsTicketNum, 4);
  UserData::UpgradeRecord(*old);
  EXPECT_EQ(old->attendanceCount, 1);

  auto capture = UserData::FromStoredText(Write("noDailyCapture"), &error);
  ASSERT_TRUE(capture) << error;
  EXPECT_TRUE(capture->isVillageExplain);
  UserData::UpgradeRecord(*capture);
  EXPECT_FALSE(capture->isVillageExplain);
  EXPECT_EQ(capture->dailyQuestCount[QuestType::Daily_Capture], 0);
}

// .NET arrays and maps may hold null where an instance belongs, and such records load there: here
// each empty slot gets what a new record holds, everything else stays as stored.
TEST(PeerRecordsTest, EmptySlotsWrittenByDotNetAreFilledAndTheRestKept) {
  eng::Log::ClearRecent();
  std::string error;
  auto pigeons = UserData::FromStoredText(Write("nullPigeons"), &error);
  ASSERT_TRUE(pigeons) << error;
  ASSERT_EQ(pigeons->homingPigeonList->size(), 5u);
  std::vector<bool> open;
  for (const HomingPigeon& p : *pigeons->homingPigeonList) open.push_back(p.isUnlock);
  // Level 4 opens four slots: the stored three as they were, a new open fourth, a new locked fifth.
  EXPECT_EQ(open, (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ((*pigeons->homingPigeonList)[1].rewardMinutes, 45);
  EXPECT_EQ((*pigeons->homingPigeonList)[3].villageType, VillageType::None);
  EXPECT_TRUE(eng::Log::RecentContains("empty slot in homingPigeonList [3]"));
  EXPECT_TRUE(eng::Log::RecentContains("empty slot in homingPigeonList [4]"));
  EXPECT_TRUE(pigeons->isTutorialClear);

  auto maps = UserData::FromStoredText(Write("nullMapValues"), &error);
  ASSERT_TRUE(maps) << error;
  EXPECT_EQ(maps->gem, 321);
  EXPECT_EQ(maps->currentGold.ToString(), UserData::FromStoredText(Write("nullPigeons"))->currentGold.ToString());
  // The new-record value of each key: Neo_Abydos buildable, the others locked at level 1.
  EXPECT_EQ(maps->villageState[VillageType::Neo_Abydos].state, Building_Direction::Buildable);
  EXPECT_EQ(maps->villageState[VillageType::Memphis].state, Building_Direction::Lock);
  EXPECT_EQ(maps->villageState[VillageType::Luxor].state, Building_Direction::Build_Complete);
  EXPECT_EQ(maps->specialBuildingState[SpecialBuildingType::Bank].level, 1);
  EXPECT_EQ(maps->animalState[AnimalType::Giraffe].animalSize, AnimalSize::Big);
  ASSERT_EQ(maps->pyramidInfo[Pyramid_Level::Pyramid_Level_3].unlockVillage.size(), 1u);
  EXPECT_EQ(maps->pyramidInfo[Pyramid_Level::Pyramid_Level_3].unlockVillage[0], VillageType::Nekhen);
  EXPECT_EQ(maps->villageState.Count(), 10u);
  EXPECT_TRUE((*maps->homingPigeonList)[0].isUnlock);
  EXPECT_TRUE(eng::Log::RecentContains("empty slot in villageState [3]"));

  // The filled record is a whole one again: .NET reads what we write of it.
  const std::string written = UserData::ToStoredText(*maps);
  EXPECT_EQ(Dump(written), PlayerStatJson::ToJson(*maps));
}

TEST(PeerRecordsTest, ANewRecordIsWrittenByteForByteAsDotNetWritesIt) {
  // The peer's fixed "now": 2026-03-14 15:09:26.535 local time.
  const DateTime local = DateTime::FromParts(2026, 3, 14, 15, 9, 26, 535);
  eng::ManualDevice device(local.Ticks(), 0);
  eng::SetDevice(&device);
  UserData::Initialize();
  const std::string ours = UserData::ToStoredText(UserData::GetPlayerData());
  EXPECT_EQ(ours, Write("new"));
}

}  // namespace

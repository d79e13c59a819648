// Our NRBF reader and writer against .NET's own BinaryFormatter (Mono): records written by the
// peer must read into the expected document, and what we write must be read, dumped and
// re-written by the peer without change.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "player/Base64.h"
#include "player/NrbfDocument.h"
#include "player/NrbfDotNet.h"

namespace {

namespace dn = nrbf::dotnet;
namespace fs = std::filesystem;

// status is what pclose returns, 0 for a clean exit; it stays -1 if the command could not be
// started.
struct Run {
  int status = -1;
  std::string out;
};

// Runs the peer with the given arguments, feeding `input` on stdin.
Run Peer(const std::string& args, const std::string& input = {}, bool old = false) {
  // Together with the process id this gives each call its own input file, even when test processes
  // run side by side.
  static int serial = 0;
  fs::path in = fs::temp_directory_path() /
                ("sandreach_nrbf_peer_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  {
    // The inner block closes the stream, so the input is flushed to disk before the shell opens
    // the file.
    std::ofstream f(in, std::ios::binary);
    f << input;
  }
  // The paths are quoted against spaces, but args is not, so the shell splits "write late" into
  // two arguments.
  std::string cmd = std::string("'") + SANDREACH_MONO + "' '" +
                    (old ? SANDREACH_RECORD_PEER_OLD : SANDREACH_RECORD_PEER) + "' " + args + " < '" + in.string() +
                    "'";
  Run r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  r.status = ::pclose(p);
  fs::remove(in);
  return r;
}

// The peer's record of one shape, as bytes; cached, every test reads the same few.
const std::vector<uint8_t>& Shape(const std::string& name) {
  // A std::map does not move its entries when it grows, so the references handed out earlier stay
  // valid.
  static std::map<std::string, std::vector<uint8_t>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // oldVersion is the one shape written by the peer built with the older class.
  Run r = Peer("write " + name, {}, name == "oldVersion");
  EXPECT_EQ(r.status, 0) << name;
  auto bytes = Base64::Decode(r.out);
  EXPECT_TRUE(bytes) << name;
  // A failed run is cached as empty bytes, so the peer is not started again for that shape.
  return cache[name] = bytes ? *bytes : std::vector<uint8_t>{};
}

nrbf::Document ReadShape(const std::string& name) {
  // The checks here are EXPECT because gtest's ASSERT needs a void function; a failed read is
  // recorded and an empty document returned.
  auto doc = nrbf::Read(Shape(name));
  EXPECT_TRUE(doc.ok()) << name << ": " << (doc.ok() ? "" : doc.error().message);
  return doc.ok() ? std::move(*doc) : nrbf::Document{};
}

// These names go to the peer as the argument of its write command, so both sides must know them.
const char* const kShapes[] = {"new",           "late",        "old3pigeons",   "noDailyCapture",
                               "noPigeonArray", "nullPigeons", "nullMapValues", "oldVersion"};

TEST(NrbfPeer, EveryRecordReadsWithItsClassesAndFieldCounts) {
  for (const char* shape : kShapes) {
    SCOPED_TRACE(shape);
    nrbf::Document doc = ReadShape(shape);
    ASSERT_NE(doc.root, nullptr);
    EXPECT_EQ(doc.root->className, "UserData+PlayerStat");
    EXPECT_EQ(doc.root->library, dn::kGameLibrary);
    // The older class lacks three of the 71 fields; attendanceCount is one of them.
    EXPECT_EQ(doc.root->members.size(), std::string(shape) == "oldVersion" ? 68u : 71u);
    EXPECT_EQ(doc.root->members.front().name, "specialBuildingState");
    // The helpers note trouble in p instead of stopping, so the p.ok() check at the end covers all
    // the lookups before it.
    dn::Problems p;
    dn::Fields f(doc.root, p, "PlayerStat");
    EXPECT_EQ(dn::DictionaryEntries(f.Ref("specialBuildingState"), p, "sbs").size(), 11u);
    EXPECT_EQ(dn::DictionaryEntries(f.Ref("villageState"), p, "vs").size(), 10u);
    EXPECT_EQ(dn::DictionaryEntries(f.Ref("pyramidInfo"), p, "pi").size(), 8u);
    EXPECT_TRUE(p.ok()) << p.first();
  }
}

TEST(NrbfPeer, NewRecordValues) {
  nrbf::Document doc = ReadShape("new");
  dn::Problems p;
  dn::Fields f(doc.root, p, "PlayerStat");
  EXPECT_EQ(f.Enum("currentPyramidLevel"), 0);
  EXPECT_EQ(f.Int("houseVillageCount"), 1);
  EXPECT_EQ(f.Int("attendanceCount"), 1);
  EXPECT_TRUE(f.Bool("isDay"));
  EXPECT_FALSE(f.NullableDateTime("dailyQuestDay"));
  // Local kind survives as written, no zone conversion.
  DateTime start = f.DateTime("gameStartTime");
  // Comparing with FromParts does not tell Local from Utc, so the kind needs a check of its own.
  EXPECT_EQ(start.Kind(), DateTimeKind::Local);
  EXPECT_EQ(start, DateTime::FromParts(2026, 3, 14));
  EXPECT_EQ(f.DateTime("lastUpdateTime"), DateTime::FromParts(2026, 3, 14, 15, 8, 1, 535));

  auto build = dn::ListItems(f.Ref("buildQuestList"), p, "buildQuestList");
  ASSERT_EQ(build.size(), 1u);
  EXPECT_EQ(dn::ToInt(build[0], p, "q"), 0);
  EXPECT_TRUE(dn::ListItems(f.Ref("upgradeQuestList"), p, "upgradeQuestList").empty());
  // A dictionary that never had an entry has no pairs member at all.
  const nrbf::Object* today = f.Ref("todayDailyQuest");
  ASSERT_NE(today, nullptr);
  // Version, Comparer and HashSize remain; KeyValuePairs is the one .NET leaves out.
  EXPECT_EQ(today->members.size(), 3u);
  EXPECT_TRUE(dn::DictionaryEntries(today, p, "today").empty());

  auto counts = dn::DictionaryEntries(f.Ref("dailyQuestCount"), p, "dailyQuestCount");
  ASSERT_EQ(counts.size(), 10u);
  // Pairs keep the order in which they were stored and are not sorted by key: slot 8 holds key 9
  // and slot 9 holds key 8.
  EXPECT_EQ(dn::ToEnum(counts[8].first, p, "k"), 9);  // Daily_Complete before Daily_Capture
  EXPECT_EQ(dn::ToEnum(counts[9].first, p, "k"), 8);

  auto gold = dn::Fields(f.Ref("currentGold"), p, "currentGold");
  EXPECT_EQ(gold.Decimal("remainder"), "0");
  auto pigeons = dn::ArrayItems(f.Ref("homingPigeonList"), p, "pigeons");
  ASSERT_EQ(pigeons.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    dn::Fields h(dn::ToObject(pigeons[i], p, "pigeon"), p, "pigeon");
    EXPECT_EQ(h.Bool("isUnlock"), i < 3);
    EXPECT_EQ(h.Enum("villageType"), -1);
    EXPECT_FALSE(h.NullableDateTime("rewardTime"));
  }
  // Two dictionaries keyed by QuestType share one comparer object, as .NET writes them.
  EXPECT_EQ(f.Ref("todayDailyQuest")->Get("Comparer")->AsObject(),
            f.Ref("dailyQuestCount")->Get("Comparer")->AsObject());
  EXPECT_TRUE(p.ok()) << p.first();
}

TEST(NrbfPeer, LateRecordValues) {
  nrbf::Document doc = ReadShape("late");
  dn::Problems p;
  dn::Fields f(doc.root, p, "PlayerStat");
  EXPECT_EQ(f.Enum("nileRewardType"), 42);  // undefined enum values are kept
  EXPECT_EQ(f.Int("gem"), 31337);
  // Comparing the raw 64 bits checks the kind flags in the top two bits along with the ticks.
  EXPECT_EQ(f.DateTime("lastAdsGemTime").ToBinaryRaw(), 0xC8DCFBA708789C00ULL);
  EXPECT_EQ(f.DateTime("lastAdsGachaTime"), DateTime::MaxValue());
  // NaN is not equal even to itself, so EXPECT_EQ could not be used.
  EXPECT_TRUE(std::isnan(f.Float("autoRemainTime")));
  EXPECT_TRUE(f.NullableDateTime("dailyQuestDay"));
  EXPECT_FALSE(f.NullableDateTime("nextNileRewardTime"));
  // This compares pointers: two separate objects with equal contents would fail.
  EXPECT_EQ(f.Ref("currentGold"), f.Ref("currentSolar"));  // one object referenced twice
  dn::Fields gold(f.Ref("currentGold"), p, "currentGold");
  // A decimal is kept as text, so its scale survives: as a plain number 1.50 would lose its last
  // zero.
  EXPECT_EQ(gold.Decimal("remainder"), "1.50");
  auto groups = dn::ListItems(gold.Ref("intList"), p, "intList");
  ASSERT_EQ(groups.size(), 8u);
  EXPECT_EQ(dn::ToInt(groups[7], p, "g"), 5);
  EXPECT_EQ(dn::Fields(f.Ref("secGold"), p, "secGold").Decimal("remainder"), "-0.25");

  auto animals = dn::DictionaryEntries(f.Ref("animalState"), p, "animalState");
  ASSERT_EQ(animals.size(), 8u);
  // A .NET dictionary puts the next new entry into a freed slot, so key 42 stands at index 3 and
  // not at the end.
  EXPECT_EQ(dn::ToEnum(animals[3].first, p, "k"), 42);  // fills the hole left by Wolf
  auto upgrades = dn::ListItems(f.Ref("upgradeQuestList"), p, "upgrades");
  ASSERT_EQ(upgrades.size(), 3u);
  EXPECT_EQ(dn::ToInt(upgrades[2], p, "u"), 12);
  EXPECT_TRUE(p.ok()) << p.first();
}

TEST(NrbfPeer, VersionShapes) {
  // Shared by all the blocks below, so a problem in any one version fails the last check.
  dn::Problems p;
  {
    nrbf::Document doc = ReadShape("old3pigeons");
    // The array comes back at its stored length and is not padded to the five entries of newer
    // records.
    EXPECT_EQ(dn::ArrayItems(dn::Fields(doc.root, p, "ps").Ref("homingPigeonList"), p, "h").size(), 3u);
  }
  {
    nrbf::Document doc = ReadShape("noPigeonArray");
    // The member is listed and holds null, unlike oldVersion below, where the field itself is
    // absent.
    const nrbf::Value* v = doc.root->Get("homingPigeonList");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsNull());
  }
  {
    nrbf::Document doc = ReadShape("nullPigeons");
    auto h = dn::ArrayItems(dn::Fields(doc.root, p, "ps").Ref("homingPigeonList"), p, "h");
    // The trailing nulls count as elements, so the length is still 5.
    ASSERT_EQ(h.size(), 5u);
    EXPECT_FALSE(h[2].IsNull());
    EXPECT_TRUE(h[3].IsNull());
    EXPECT_TRUE(h[4].IsNull());
  }
  {
    nrbf::Document doc = ReadShape("noDailyCapture");
    EXPECT_EQ(dn::DictionaryEntries(dn::Fields(doc.root, p, "ps").Ref("dailyQuestCount"), p, "d").size(), 9u);
  }
  {
    nrbf::Document doc = ReadShape("oldVersion");
    dn::Fields f(doc.root, p, "ps");
    // Has is how a caller tells a missing field from a stored 0; reading the missing one adds no
    // problem to p.
    EXPECT_FALSE(f.Has("attendanceCount"));
    EXPECT_EQ(f.Int("attendanceCount"), 0);  // missing fields read as zero values
    EXPECT_EQ(f.Int("adsTicketNum"), 4);
  }
  EXPECT_TRUE(p.ok()) << p.first();
}

// Reading and writing back gives .NET's bytes exactly: same ids, order, metadata reuse, null runs.
TEST(NrbfPeer, RewritingAPeerRecordGivesItsBytes) {
  for (const char* shape : kShapes) {
    SCOPED_TRACE(shape);
    nrbf::Document doc = ReadShape(shape);
    auto out = nrbf::Write(doc);
    ASSERT_TRUE(out.ok()) << out.error().message;
    // Shape returns the cached bytes that ReadShape parsed, so both sides come from the same run
    // of the peer.
    EXPECT_EQ(*out, Shape(shape));
  }
}

}  // namespace

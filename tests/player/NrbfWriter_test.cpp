// The .NET shapes built by nrbf::dotnet::Builder and written by nrbf::Write, against what .NET
// itself writes and reads (the Mono peer).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "player/Base64.h"
#include "player/NrbfDocument.h"
#include "player/NrbfDotNet.h"

namespace {

namespace dn = nrbf::dotnet;
namespace fs = std::filesystem;
using dn::Type;
using nrbf::Object;
using nrbf::Value;

// Runs the peer with `input` on stdin; nullopt if it fails.
std::optional<std::string> Peer(const std::string& args, const std::string& input = {}) {
  // The process id keeps test programs running side by side apart, and the serial number keeps the
  // calls within one program apart, so no two peers share an input file.
  static int serial = 0;
  fs::path in = fs::temp_directory_path() /
                ("sandreach_nrbf_writer_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  // The stream is a temporary that is destroyed at the end of this statement, so the input is
  // flushed and closed before the shell opens it.
  std::ofstream(in, std::ios::binary) << input;
  // The paths are quoted for the shell, but args is not: "write new" has to reach the peer as two
  // arguments.
  std::string cmd =
      std::string("'") + SANDREACH_MONO + "' '" + SANDREACH_RECORD_PEER + "' " + args + " < '" + in.string() + "'";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // The output was read to its end first, so the peer cannot stall on a full pipe. pclose then
  // waits for it to exit, and only after that is its input file removed.
  const int rc = ::pclose(p);
  fs::remove(in);
  if (rc != 0) return std::nullopt;
  return out;
}

// The peer prints its record as Base64 text. A failed run is recorded by EXPECT_TRUE and the
// function still returns, with empty bytes, so callers have to cope with a record that is not
// there.
std::vector<uint8_t> PeerRecord(const std::string& shape) {
  auto text = Peer("write " + shape);
  EXPECT_TRUE(text) << shape;
  auto bytes = Base64::Decode(text.value_or(""));
  EXPECT_TRUE(bytes) << shape;
  return bytes.value_or(std::vector<uint8_t>{});
}

// A failed read marks the test as failed and gives back an empty Document instead of stopping.
// Tests that go on to edit the root therefore assert that it is not null first.
nrbf::Document ReadOk(std::span<const uint8_t> bytes) {
  auto doc = nrbf::Read(bytes);
  EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().message);
  return doc.ok() ? std::move(*doc) : nrbf::Document{};
}

// Only the value changes: the member keeps its place and its declared type, so the order of fields
// in the written bytes stays as it was read. The ASSERT leaves just this function, and the caller
// carries on with its next step.
void Replace(Object* obj, std::string_view member, Value v) {
  nrbf::Member* m = obj->Find(member);
  ASSERT_NE(m, nullptr) << member;
  m->value = v;
}

// Every reference-typed field of a new record, rebuilt from scratch with the builder, so that
// the write below holds nothing .NET wrote itself except the root's own fields.
void RebuildNewRecord(nrbf::Document& doc) {
  dn::Builder b(doc);
  Object* root = doc.root;
  const Type special = Type::Enum("SpecialBuildingType");
  const Type village = Type::Enum("VillageType");
  const Type quest = Type::Enum("QuestType");
  const Type intList = Type::List(Type::Int32());

  std::vector<std::pair<Value, Value>> buildings;
  // Keys run from 0 to 10, eleven pairs, added in ascending order. The order of pairs and the
  // order of the Add calls on each object both show in the bytes, so neither can be rearranged
  // freely.
  for (int i = 0; i <= 10; ++i) {
    Object* s = b.NewClass("SpecialBuildingStat");
    b.AddInt(*s, "level", 1);
    b.AddEnum(*s, "state", "Building_Direction", 0);
    buildings.emplace_back(b.Enum("SpecialBuildingType", i), Value(s));
  }
  Replace(root, "specialBuildingState", b.Dictionary(special, Type::Class("SpecialBuildingStat"), buildings));

  std::vector<std::pair<Value, Value>> villages;
  for (int i = 0; i <= 9; ++i) {
    Object* v = b.NewClass("VillageState");
    b.AddFloat(*v, "lastCostSec", 0);
    b.AddFloat(*v, "fxDirectSec", 0);
    b.AddInt(*v, "level", 1);
    // Only the village with key 0 starts with state 1; the other nine start with 0.
    b.AddEnum(*v, "state", "Building_Direction", i == 0 ? 1 : 0);
    for (const char* n : {"noble_man_num", "noble_woman_num", "worker_man_num", "worker_woman_num"}) b.AddInt(*v, n, 0);
    villages.emplace_back(b.Enum("VillageType", i), Value(v));
  }
  Replace(root, "villageState", b.Dictionary(village, Type::Class("VillageState"), villages));

  std::vector<std::pair<Value, Value>> animals;
  // Indexed by the animal's key: 0 to 2 get size 0, 3 and 4 get size 1, and 5 to 7 get size 2.
  const int sizes[] = {0, 0, 0, 1, 1, 2, 2, 2};
  for (int i = 0; i < 8; ++i) {
    Object* a = b.NewClass("AnimalState");
    b.AddNullableDateTime(*a, "nextRewardTime", std::nullopt);
    b.AddBool(*a, "isUnlock", false);
    b.AddEnum(*a, "animalSize", "AnimalSize", sizes[i]);
    b.AddInt(*a, "level", 1);
    b.AddInt(*a, "currentExp", 0);
    b.AddBool(*a, "isFirstReward", true);
    b.AddBool(*a, "isNew", false);
    animals.emplace_back(b.Enum("AnimalType", i), Value(a));
  }
  Replace(root, "animalState", b.Dictionary(Type::Enum("AnimalType"), Type::Class("AnimalState"), animals));

  // Pyramid lists are copies of arrays: capacity = size, version 0.
  const std::vector<std::array<std::vector<int>, 3>> table = {
      {{{0, 3}, {0, 1}, {}}}, {{{2}, {2, 3}, {0}}}, {{{3, 4}, {4}, {2}}},     {{{5}, {5}, {4}}},
      {{{6, 7}, {6}, {5}}},   {{{8}, {7}, {7}}},    {{{9, 10}, {8, 9}, {8}}}, {{{}, {}, {9, 10}}},
  };
  // Capacity and version are passed explicitly because these lists were not filled by Adds. For
  // {0, 3} that means capacity 2 and version 0, where two Adds in .NET would leave capacity 4 and
  // version 2.
  auto enumList = [&](const Type& t, const std::vector<int>& values) {
    std::vector<Value> items;
    for (int v : values) items.push_back(b.Enum(t.name(), v));
    return b.List(t, items, static_cast<int32_t>(values.size()), 0);
  };
  std::vector<std::pair<Value, Value>> levels;
  // Row i of the table belongs to key i, and its columns are unlockBuilding, unlockVillage and
  // essentialsBuilding. Key 0 thus gets {0, 3}, {0, 1} and an empty list.
  for (int i = 0; i < 8; ++i) {
    Object* p = b.NewClass("PyramidInfo");
    b.AddObject(*p, "unlockBuilding", Type::List(special), enumList(special, table[i][0]));
    b.AddObject(*p, "unlockVillage", Type::List(village), enumList(village, table[i][1]));
    b.AddObject(*p, "essentialsBuilding", Type::List(special), enumList(special, table[i][2]));
    levels.emplace_back(b.Enum("Pyramid_Level", i), Value(p));
  }
  Replace(root, "pyramidInfo", b.Dictionary(Type::Enum("Pyramid_Level"), Type::Class("PyramidInfo"), levels));

  Replace(root, "upgradeQuestList", b.List(Type::Int32(), {}));
  Replace(root, "buildQuestList", b.List(Type::Int32(), {Value(0)}));
  Replace(root, "todayDailyQuest", b.Dictionary(quest, Type::Class("DailyQuestInfo"), {}));
  std::vector<std::pair<Value, Value>> counts;
  // 9 comes before 8 on purpose: pairs are written in the order they are added, so sorting the
  // keys would break the byte comparison.
  for (int q : {0, 1, 2, 3, 4, 5, 6, 7, 9, 8}) counts.emplace_back(b.Enum("QuestType", q), Value(0));
  Replace(root, "dailyQuestCount", b.Dictionary(quest, Type::Int32(), counts));

  // Each call makes a new object with its own list. Sharing one zero between fields would be
  // written as references to a single object, and the bytes would differ.
  auto zero = [&] {
    Object* u = b.NewClass("Ulimf");
    b.AddObject(*u, "intList", intList, b.List(Type::Int32(), {Value(0)}));
    b.AddDecimal(*u, "remainder", "0");
    return u;
  };
  Replace(root, "currentGold", zero());
  Replace(root, "secGold", zero());
  Replace(root, "currentSolar", zero());

  std::vector<Value> pigeons;
  for (int i = 0; i < 5; ++i) {
    Object* h = b.NewClass("HomingPigeon");
    b.AddEnum(*h, "villageType", "VillageType", -1);
    b.AddEnum(*h, "pigeonDir", "HomingPigeonDir", 0);
    b.AddObject(*h, "rewardGold", Type::Class("Ulimf"), zero());
    b.AddInt(*h, "rewardGem", 0);
    b.AddNullableDateTime(*h, "rewardTime", std::nullopt);
    b.AddInt(*h, "rewardMinutes", 0);
    // Pigeons 0, 1 and 2 are open; 3 and 4 are locked.
    b.AddBool(*h, "isUnlock", i < 3);
    pigeons.emplace_back(h);
  }
  Replace(root, "homingPigeonList", b.Array(Type::Class("HomingPigeon"), pigeons));
}

// Equal bytes demand more than equal fields: object ids, the order of objects, class metadata, and
// the capacities and versions of collections must match as well.
TEST(NrbfWriter, BuiltNewRecordIsByteIdenticalToDotNets) {
  const std::vector<uint8_t> theirs = PeerRecord("new");
  nrbf::Document doc = ReadOk(theirs);
  ASSERT_NE(doc.root, nullptr);
  RebuildNewRecord(doc);
  auto ours = nrbf::Write(doc);
  ASSERT_TRUE(ours.ok()) << ours.error().message;
  EXPECT_EQ(*ours, theirs);
}

// Capacities, versions and bucket counts as .NET leaves them after Adds (and one Remove).
TEST(NrbfWriter, GrowthRulesMatchDotNetsCollections) {
  nrbf::Document doc = ReadOk(PeerRecord("late"));
  dn::Problems p;
  int dictionaries = 0, lists = 0;
  // This goes through every object in the document, so lists nested in amounts and pigeons are
  // checked along with those the root holds directly.
  for (const auto& o : doc.Objects()) {
    if (o->className.starts_with("System.Collections.Generic.Dictionary`2")) {
      dn::Fields f(o.get(), p, "dict");
      const auto entries = dn::DictionaryEntries(o.get(), p, "dict");
      // Version stands in for the number of Adds, as each Add raises it by one. A Remove raises it
      // too, so two changes are taken off for animalState, the one map that had a removal.
      const int32_t adds = f.Int("Version") - (o.get() == doc.root->Get("animalState")->AsObject() ? 2 : 0);
      EXPECT_EQ(f.Int("HashSize"), dn::DictionaryHashSizeAfterAdds(adds)) << entries.size();
      ++dictionaries;
    } else if (o->className.starts_with("System.Collections.Generic.List`1[[System.Int32")) {
      // The test on the element type leaves out the enum lists: those are copied from arrays and
      // do not follow the growth rule.
      dn::Fields f(o.get(), p, "list");
      // The length of _items is the list's capacity, which may exceed _size: five items sit in an
      // array of eight.
      EXPECT_EQ(f.Ref("_items")->elements.size(), static_cast<size_t>(dn::ListCapacityAfterAdds(f.Int("_size"))));
      EXPECT_EQ(f.Int("_version"), f.Int("_size"));
      ++lists;
    }
  }
  // The exact count shows that the loop found the maps at all; if the class name prefix stopped
  // matching, the checks above would pass without running.
  EXPECT_EQ(dictionaries, 6);
  EXPECT_GT(lists, 5);
  EXPECT_TRUE(p.ok()) << p.first();
  // Beyond what the records reach: .NET's prime steps.
  EXPECT_EQ(dn::DictionaryHashSizeAfterAdds(0), 0);
  // Table sizes step through 3, 7, 17, 37 and 89. Three entries fit in 3, the fourth forces 7, the
  // eighteenth no longer fits in 17 and gives 37, and the thirty-eighth gives 89.
  EXPECT_EQ(dn::DictionaryHashSizeAfterAdds(3), 3);
  EXPECT_EQ(dn::DictionaryHashSizeAfterAdds(4), 7);
  EXPECT_EQ(dn::DictionaryHashSizeAfterAdds(18), 37);
  EXPECT_EQ(dn::DictionaryHashSizeAfterAdds(38), 89);
  // List capacity starts at 4 and doubles, so the seventeenth item outgrows 16 and gives 32.
  EXPECT_EQ(dn::ListCapacityAfterAdds(17), 32);
}

// What we write after changing a record is what .NET writes for the changed graph: the peer
// reads it, shows the changes, and writes it back byte for byte.
TEST(NrbfWriter, EditedRecordReadsInDotNetAndComesBackUnchanged) {
  nrbf::Document doc = ReadOk(PeerRecord("late"));
  ASSERT_NE(doc.root, nullptr);
  dn::Builder b(doc);
  Replace(doc.root, "gem", Value(777));
  std::vector<Value> quests;
  for (int i = 1; i <= 9; ++i) quests.emplace_back(i);
  Replace(doc.root, "upgradeQuestList", b.List(Type::Int32(), quests));
  Replace(doc.root, "dailyQuestDay", Value());
  // 300 slots, mostly empty: runs of nulls of both lengths.
  auto pigeons = doc.root->Get("homingPigeonList")->AsObject()->elements;
  std::vector<Value> slots(300);
  slots[0] = pigeons[0];
  // The gaps are slots 1 to 2, two nulls, and slots 4 to 298, which makes 295. The format's short
  // null run has a one-byte count that ends at 255, so the second gap needs the record with a
  // 32-bit count.
  slots[3] = pigeons[1];
  slots[299] = pigeons[2];
  Replace(doc.root, "homingPigeonList", b.Array(Type::Class("HomingPigeon"), slots));

  auto ours = nrbf::Write(doc);
  ASSERT_TRUE(ours.ok()) << ours.error().message;
  const std::string text = Base64::Encode(*ours);
  auto json = Peer("dump", text);
  ASSERT_TRUE(json);
  EXPECT_NE(json->find("\"gem\":777"), std::string::npos);
  EXPECT_NE(json->find("\"upgradeQuestList\":[1,2,3,4,5,6,7,8,9]"), std::string::npos);
  EXPECT_NE(json->find("\"dailyQuestDay\":null"), std::string::npos);
  EXPECT_NE(json->find("null,null,{\"villageType\""), std::string::npos);
  auto back = Peer("roundtrip", text);
  ASSERT_TRUE(back);
  auto backBytes = Base64::Decode(*back);
  ASSERT_TRUE(backBytes);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both byte arrays; the offset is
  // reported instead. If one output is merely shorter, mismatch stops at its end and the offset is
  // that length.
  EXPECT_TRUE(*backBytes == *ours)
      << "first difference at byte "
      << (std::mismatch(backBytes->begin(), backBytes->end(), ours->begin(), ours->end()).first - backBytes->begin());
}

// A bool is stored in a member declared Int32. Write has to report it, naming class and member as
// "R.x", and must also refuse a document without a root.
TEST(NrbfWriter, ValueThatDoesNotFitItsDeclaredTypeIsAnError) {
  nrbf::Document doc;
  doc.root = doc.NewObject("R", std::string(dn::kGameLibrary));
  doc.root->Add("x", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Int32), Value(true));
  auto out = nrbf::Write(doc);
  ASSERT_FALSE(out.ok());
  EXPECT_NE(out.error().message.find("R.x"), std::string::npos);
  EXPECT_FALSE(nrbf::Write(nrbf::Document{}).ok());
}

}  // namespace

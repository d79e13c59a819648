// The record mapping refuses what is not shaped like a record, with the field named, and reads
// fields the bytes do not have as their zero values.
#include "player/PlayerStatCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "player/NrbfDotNet.h"
#include "player/PlayerStatJson.h"
#include "player/PlayerStatReader.h"
#include "player/UserData.h"

namespace {

using nrbf::Object;
using nrbf::Value;

// A new record with lists, a map entry, amounts and dates filled in. It is copied out before the
// shared UserData::playerData is reset, so tests can change their copy and leave no current record
// behind.
PlayerStat Sample() {
  UserData::Initialize();
  PlayerStat p = UserData::GetPlayerData();
  UserData::playerData.reset();
  p.upgradeQuestList = {3, 7, 12};
  p.todayDailyQuest.Add(QuestType::Daily_Nile,
                        DailyQuestInfo(DateTime(638'000'000'000'000'000LL, DateTimeKind::Local)));
  p.currentGold = Ulimf("C", Decimal(12));
  // The trailing zero matters: a .NET decimal keeps its scale, so 1.50 and 1.5 are equal in value
  // but stored differently.
  p.currentGold.remainder = Decimal::Parse("1.50");
  // The same ticks as the quest date above but with kind Utc instead of Local, so a codec that
  // dropped the kind would show up.
  p.nextNileRewardTime = DateTime(638'000'000'000'000'000LL, DateTimeKind::Utc);
  return p;
}

// Gives null both for a missing member and for one that does not hold an object. The tests
// dereference the result directly, so they may only name members that Sample() fills.
Object* Member(Object* o, const char* name) {
  nrbf::Member* m = o->Find(name);
  return m ? m->value.AsObject() : nullptr;
}

TEST(PlayerStatCodecTest, EncodeDecodeKeepsEveryField) {
  PlayerStat p = Sample();
  std::vector<uint8_t> bytes = PlayerStatCodec::Encode(p);
  ASSERT_FALSE(bytes.empty());
  PlayerStatCodec::Decoded back = PlayerStatCodec::Decode(bytes);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(PlayerStatJson::ToJson(*back.record), PlayerStatJson::ToJson(p));
}

// Decoding gives a missing field its type's zero, not what a new record would hold; filling in
// game defaults is left to UserData::UpgradeRecord. A missing pigeon array stays absent, which is
// different from an empty one.
TEST(PlayerStatCodecTest, MissingFieldsReadAsZeroValues) {
  nrbf::Document doc = PlayerStatCodec::ToDocument(Sample());
  auto& members = doc.root->members;
  for (const char* name : {"attendanceDay", "attendanceCount", "specialPackageAdsTime", "isFirstPigeonReward",
                           "homingPigeonList", "todayDailyQuest", "currentGold", "buildQuestList"}) {
    // Removing the member drops its name and type along with its value, as in a record whose class
    // never had the field.
    std::erase_if(members, [&](const nrbf::Member& m) { return m.name == name; });
  }
  PlayerStatCodec::Decoded d = PlayerStatCodec::FromDocument(doc);
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(d.record->attendanceCount, 0);
  EXPECT_FALSE(d.record->attendanceDay.has_value());
  EXPECT_EQ(d.record->specialPackageAdsTime.ToBinaryRaw(), 0u);
  EXPECT_FALSE(d.record->isFirstPigeonReward);
  EXPECT_FALSE(d.record->homingPigeonList.has_value());
  EXPECT_TRUE(d.record->todayDailyQuest.empty());
  EXPECT_TRUE(d.record->currentGold.IsZero());
  EXPECT_TRUE(d.record->buildQuestList.empty());
  EXPECT_EQ(d.record->gem, 0);
}

TEST(PlayerStatCodecTest, WrongShapesAreRefusedNamingTheField) {
  // Each spoil function damages a document made from a fresh Sample(), and mentions is the text
  // the error must contain. Elements are named by position, as in "villageState[1].value".
  struct Case {
    const char* what;
    std::function<void(nrbf::Document&)> spoil;
    const char* mentions;
  };
  const Case cases[] = {
      {"int as text", [](nrbf::Document& d) { d.root->Find("gem")->value = Value("many"); }, "gem"},
      {"bool as int", [](nrbf::Document& d) { d.root->Find("isDay")->value = Value(int32_t{1}); }, "isDay"},
      {"date as int", [](nrbf::Document& d) { d.root->Find("lastUpdateTime")->value = Value(int32_t{1}); },
       "lastUpdateTime"},
      {"map as list",
       [](nrbf::Document& d) { d.root->Find("villageState")->value = d.root->Find("buildQuestList")->value; },
       "villageState"},
      {"wrong class in a map",
       [](nrbf::Document& d) {
         Object* pairs = Member(Member(d.root, "villageState"), "KeyValuePairs");
         Object* pair = pairs->elements[1].AsObject();
         // The object is a valid amount taken from elsewhere in the same document, so only its
         // class is wrong for this slot.
         pair->Find("value")->value = Value(Member(d.root, "currentGold"));
       },
       "villageState[1].value"},
      {"duplicate key",
       [](nrbf::Document& d) {
         Object* pairs = Member(Member(d.root, "specialBuildingState"), "KeyValuePairs");
         Object* second = pairs->elements[1].AsObject();
         // The second pair takes over the first pair's key, so both keys are valid by themselves
         // and only the repetition is wrong.
         second->Find("key")->value = pairs->elements[0].AsObject()->Find("key")->value;
       },
       "appears twice"},
      {"key of another enum",
       [](nrbf::Document& d) {
         Object* pairs = Member(Member(d.root, "villageState"), "KeyValuePairs");
         Object* special = Member(Member(d.root, "specialBuildingState"), "KeyValuePairs");
         // An enum value carries its enum's type with it, so the key must be refused for its type
         // even where its number would also be a valid village.
         pairs->elements[0].AsObject()->Find("key")->value = special->elements[0].AsObject()->Find("key")->value;
       },
       "villageState[0].key"},
      {"negative list size",
       [](nrbf::Document& d) { Member(d.root, "upgradeQuestList")->Find("_size")->value = Value(int32_t{-1}); },
       "upgradeQuestList"},
      {"list size past its items",
       [](nrbf::Document& d) { Member(d.root, "upgradeQuestList")->Find("_size")->value = Value(int32_t{1 << 30}); },
       "upgradeQuestList"},
      {"remainder not a decimal",
       [](nrbf::Document& d) {
         // The text is a readable number, but in exponent form, which the mapping does not accept
         // as a decimal.
         Member(d.root, "currentGold")->Find("remainder")->value = Value(nrbf::DecimalText{"1.0E+02"});
       },
       "currentGold.remainder"},
      {"pigeon of another class",
       [](nrbf::Document& d) { Member(d.root, "homingPigeonList")->elements[2] = Value(Member(d.root, "secGold")); },
       "homingPigeonList[2]"},
      {"pigeons not an array",
       [](nrbf::Document& d) { d.root->Find("homingPigeonList")->value = d.root->Find("secGold")->value; },
       "homingPigeonList"},
      {"root of another class", [](nrbf::Document& d) { d.root->className = "UserData+Other"; }, "UserData+Other"},
  };
  for (const Case& c : cases) {
    // A fresh document for each case keeps the damage of one from hiding or causing the error of
    // the next.
    nrbf::Document doc = PlayerStatCodec::ToDocument(Sample());
    c.spoil(doc);
    PlayerStatCodec::Decoded d = PlayerStatCodec::FromDocument(doc);
    EXPECT_FALSE(d) << c.what;
    EXPECT_NE(d.error.find(c.mentions), std::string::npos) << c.what << ": " << d.error;
    // The same spoilt record as bytes: the lean reader gives it up too.
    if (auto bytes = nrbf::Write(doc)) {
      // The byte checks run only where Write accepts the spoilt document. Text in a member
      // declared Int32, for example, is already refused there, so that case is checked through
      // FromDocument alone.
      EXPECT_FALSE(PlayerStatReader::Read(bytes.value())) << c.what;
      EXPECT_FALSE(PlayerStatCodec::Decode(bytes.value())) << c.what;
    }
  }
}

TEST(PlayerStatCodecTest, EmptySlotsAreReadAsGapsNotRefused) {
  nrbf::Document doc = PlayerStatCodec::ToDocument(Sample());
  Object* pairs = Member(Member(doc.root, "animalState"), "KeyValuePairs");
  // Only the value is emptied. The pair and its key stay, and the key is what the gap is reported
  // under.
  pairs->elements[0].AsObject()->Find("value")->value = Value();
  Member(doc.root, "homingPigeonList")->elements[2] = Value();
  PlayerStatCodec::Decoded d = PlayerStatCodec::FromDocument(doc);
  ASSERT_TRUE(d) << d.error;
  ASSERT_EQ(d.gaps.size(), 2u);
  EXPECT_EQ(d.gaps[0].field, "animalState");
  // For a map, key is the enum number of the entry; for the pigeon array below, it is the index of
  // the empty slot.
  EXPECT_EQ(d.gaps[0].key, 0);
  EXPECT_EQ(d.gaps[1].field, "homingPigeonList");
  EXPECT_EQ(d.gaps[1].key, 2);
  // The lean reader leaves such records to the general one, which reports the gaps.
  auto bytes = nrbf::Write(doc);
  ASSERT_TRUE(bytes);
  EXPECT_FALSE(PlayerStatReader::Read(bytes.value()));
  EXPECT_EQ(PlayerStatCodec::Decode(bytes.value()).gaps.size(), 2u);
}

TEST(PlayerStatCodecTest, AbsurdCollectionsAreRefused) {
  nrbf::Document doc = PlayerStatCodec::ToDocument(Sample());
  nrbf::dotnet::Builder b(doc);
  // One item more than the limit, in an otherwise well-formed list, so the count is the only
  // possible reason for the refusal.
  std::vector<Value> many(PlayerStatCodec::kMaxListItems + 1, Value(int32_t{1}));
  doc.root->Find("buildQuestList")->value = Value(b.List(nrbf::dotnet::Type::Int32(), std::move(many)));
  PlayerStatCodec::Decoded d = PlayerStatCodec::FromDocument(doc);
  EXPECT_FALSE(d);
  EXPECT_NE(d.error.find("buildQuestList"), std::string::npos) << d.error;
}

TEST(PlayerStatCodecTest, DamagedBytesGiveAnErrorNeverACrash) {
  const std::vector<uint8_t> good = PlayerStatCodec::Encode(Sample());
  ASSERT_FALSE(good.empty());
  // The format's header record is 17 bytes, a type byte and four 32-bit integers, so that cut ends
  // right after it. The last cut takes away only the closing end-of-message byte.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{17}, good.size() / 2, good.size() - 1}) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(PlayerStatCodec::Decode(bytes)) << "cut at " << cut;
  }
  // Flipped bytes: whatever comes out is either an error or a record we can write again, and
  // the lean reader never takes what the general one refuses, nor reads it differently.
  std::mt19937 rng(7);
  int taken = 0;
  // The generator has a fixed seed and a sequence set by the C++ standard, so the round number in
  // a failure message leads to the same damaged bytes on every run.
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes = good;
    // Each round flips one to four single bits at random places. Two flips may hit the same bit
    // and cancel out, which leaves a valid record.
    for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k)
      bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    PlayerStatCodec::Decoded general = PlayerStatCodec::DecodeGeneral(bytes);
    std::unique_ptr<PlayerStat> lean = PlayerStatReader::Read(bytes);
    if (general) {
      EXPECT_FALSE(PlayerStatCodec::Encode(*general.record).empty());
      // A null from the lean reader is fine here, since it may leave a record to the general one.
      // What it does take must read the same in every field.
      if (lean) {
        ++taken;
        EXPECT_EQ(PlayerStatJson::ToJson(*lean), PlayerStatJson::ToJson(*general.record)) << "round " << round;
      }
    } else {
      EXPECT_FALSE(general.error.empty());
      // The reverse is not allowed: if the general reader refuses the bytes, the lean one must
      // refuse them as well.
      EXPECT_FALSE(lean) << "round " << round << ": the general reader says " << general.error;
    }
  }
  // Guards the comparison itself: a lean reader that refused everything would otherwise pass all
  // 2000 rounds.
  EXPECT_GT(taken, 100);  // most flips land in values, which both read alike
}

TEST(PlayerStatCodecTest, LeanReaderLeavesAmbiguousMembersToTheGeneralReader) {
  nrbf::Document doc = PlayerStatCodec::ToDocument(Sample());
  // The root now has two members named gem, the original first and this one with 99 last. The lean
  // reader must give the record up, and Decode must still succeed with the first value.
  doc.root->Add("gem", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Int32), Value(int32_t{99}));
  auto bytes = nrbf::Write(doc);
  ASSERT_TRUE(bytes);
  EXPECT_FALSE(PlayerStatReader::Read(bytes.value()));
  PlayerStatCodec::Decoded d = PlayerStatCodec::Decode(bytes.value());
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(d.record->gem, Sample().gem);  // the first member of the name, as the general reader takes it
}

TEST(PlayerStatCodecTest, LeanReaderTakesOurRecordsAsTheGeneralOneReadsThem) {
  // The second record is default-constructed and never went through UserData::Initialize, so the
  // bare state of the class is covered along with a filled record.
  for (const PlayerStat& p : {Sample(), PlayerStat()}) {
    const std::vector<uint8_t> bytes = PlayerStatCodec::Encode(p);
    std::unique_ptr<PlayerStat> lean = PlayerStatReader::Read(bytes);
    ASSERT_TRUE(lean);
    EXPECT_EQ(PlayerStatJson::ToJson(*lean), PlayerStatJson::ToJson(*PlayerStatCodec::DecodeGeneral(bytes).record));
  }
}

}  // namespace

namespace {

// The lean writer the game saves with must give exactly the general writer's bytes.
TEST(PlayerStatWriterTest, GivesTheGeneralWritersBytes) {
  // Each record is encoded both ways at the end. Later records are copies of earlier ones with
  // further changes, so a change made to late before it is copied also shows in cleared and few.
  std::vector<PlayerStat> records;
  UserData::Initialize();
  records.push_back(UserData::GetPlayerData());  // new
  records.push_back(Sample());
  PlayerStat late = Sample();
  const DateTime now(638'100'000'000'000'000LL, DateTimeKind::Local);
  // A removal followed by an Add leaves a map with a different history from one that was only
  // added to. The key 42 also makes the writers handle an enum number without a name.
  late.animalState.Remove(AnimalType::Wolf);
  late.animalState.Add(static_cast<AnimalType>(42), AnimalState(AnimalSize::Big));
  int i = 0;
  for (auto& [k, a] : late.animalState) {
    // i has already been raised when AddHours uses it: the second animal gets now plus 2 hours,
    // the fourth plus 4, and the ones between get no time.
    if (i++ % 2) a.nextRewardTime = now.AddHours(i);  // the first animal has none
  }
  late.todayDailyQuest.Add(QuestType::Daily_Gacha, DailyQuestInfo(now));
  late.todayDailyQuest.Remove(QuestType::Daily_Nile);
  late.dailyQuestDay = now;
  late.attendanceDay = now;
  late.buildQuestList = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  late.secGold = Ulimf("Z", Decimal::Parse("-12.5"));
  // A tiny negative remainder with a long run of decimal places, so both its sign and its scale
  // must reach the bytes.
  late.secGold.remainder = Decimal::Parse("-0.0000000000000000000000000001");
  late.currentSolar.intList.clear();  // an unarranged amount as a foreign writer might leave it
  (*late.homingPigeonList)[0].rewardTime = now;
  (*late.homingPigeonList)[3].rewardGold = Ulimf("B", Decimal(7));
  // NaN is not equal to itself and -0.0f is equal to 0.0f, so comparing fields would misjudge both
  // values. Comparing bytes checks their exact bits.
  late.autoRemainTime = std::numeric_limits<float>::quiet_NaN();
  late.luxorRemainTime = -0.0f;
  late.lastAdsGemTime = DateTime::FromBinaryRaw(0xC8DCFBA708789C00ULL);
  records.push_back(late);
  PlayerStat cleared = late;
  cleared.todayDailyQuest.Clear();  // emptied after having entries: four-member shape, no pairs
  // The array becomes absent, while the quest list and pyramid map below are present but empty;
  // the writers have to keep these cases apart.
  cleared.homingPigeonList.reset();
  cleared.upgradeQuestList.clear();
  cleared.pyramidInfo.Clear();
  records.push_back(cleared);
  PlayerStat few = late;
  // The copy comes from late, which still has its five pigeons, so this cuts the array to three
  // and the fill value goes unused.
  few.homingPigeonList->resize(3, HomingPigeon(true));
  few.pyramidInfo[Pyramid_Level::Pyramid_Level_1].essentialsBuilding = {SpecialBuildingType::Ra};
  records.push_back(few);
  UserData::playerData.reset();

  for (size_t r = 0; r < records.size(); ++r) {
    // The reference bytes come from the general path, which builds a document and writes it;
    // Encode has to match them exactly.
    auto general = nrbf::Write(PlayerStatCodec::ToDocument(records[r]));
    ASSERT_TRUE(general) << general.error().message;
    EXPECT_EQ(PlayerStatCodec::Encode(records[r]), general.value()) << "record " << r;
  }
}

}  // namespace

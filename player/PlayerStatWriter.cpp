/*
 * Serialises the record breadth first: the root's fields are written in place, while each
 * reference object met on the way gets an id, leaves a member reference and waits in a queue that
 * is drained in order. Enums and map pairs are written inline, with negative ids drawn from the
 * same counter. The record's own classes take their field lists from VisitFields, run once for a
 * class's metadata and again for each instance's values. The order in which ids are taken is part
 * of the output, so moving one such call renumbers what follows. The queue holds plain pointers
 * into the record, which must stay unchanged until the last object is written.
 */
#include "player/PlayerStatWriter.h"

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "player/NrbfDotNet.h"
#include "player/PlayerStatFields.h"

namespace {

using nrbf::dotnet::kCoreLibrary;
using nrbf::dotnet::kGameLibrary;

// Record kinds and member type codes of the format.
enum : uint8_t {
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kArraySinglePrimitive = 15,
};
enum : uint8_t { kPrimitive = 0, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7 };
enum : uint8_t { kBoolean = 1, kDecimal = 5, kInt32 = 8, kSingle = 11, kDateTime = 13 };

// Every enum the record holds, with the names the stream uses.
enum EnumSlot : int { eSpecial, eVillage, eAnimal, ePyramid, eQuest, eBuilding, eSize, eReward, ePigeonDir, kEnums };
// Indexed by EnumSlot, so both orders must change together. SlotOf compares these strings with
// kDotNetName, and they also go into the stream as class and element names.
constexpr const char* kEnumNames[kEnums] = {"SpecialBuildingType", "VillageType", "AnimalType",
                                            "Pyramid_Level",       "QuestType",   "Building_Direction",
                                            "AnimalSize",          "RewardType",  "HomingPigeonDir"};

// The enum slot of an enum type, found by its stream name.
template <class E>
constexpr int SlotOf() {
  // The search runs at compile time, so an enum type missing from kEnumNames stops the build
  // instead of reaching the stream.
  constexpr int slot = [] {
    for (int i = 0; i < kEnums; ++i)
      if (kDotNetName<E> == kEnumNames[i]) return i;
    return -1;
  }();
  static_assert(slot >= 0, "an enum the record does not hold");
  return slot;
}

// The map slot of Names::maps and of the pending map objects.
constexpr int MapSlot(const Dictionary<SpecialBuildingType, SpecialBuildingStat>&) { return 0; }
// Slots 0 to 4 equal the EnumSlot of the key type. Slot 5 is the second map keyed by QuestType,
// which is why code that needs the key's slot turns 5 back into 4.
constexpr int MapSlot(const Dictionary<VillageType, VillageState>&) { return 1; }
constexpr int MapSlot(const Dictionary<AnimalType, AnimalState>&) { return 2; }
constexpr int MapSlot(const Dictionary<Pyramid_Level, PyramidInfo>&) { return 3; }
constexpr int MapSlot(const Dictionary<QuestType, DailyQuestInfo>&) { return 4; }
constexpr int MapSlot(const Dictionary<QuestType, int32_t>&) { return 5; }

// Classes whose metadata is written once and then referred to by id.
enum ClassSlot : int {
  // The six maps and the six pairs follow the MapSlot order, because Map and Pairs add the map
  // slot to cSpecialMap and cSpecialKvp. The enums at the end follow EnumSlot in the same way.
  cSpecialMap,
  cVillageMap,
  cAnimalMap,
  cPyramidMap,
  cQuestMap,
  cQuestCountMap,  // dictionaries
  cSpecialKvp,
  cVillageKvp,
  cAnimalKvp,
  cPyramidKvp,
  cQuestKvp,
  cQuestCountKvp,  // their pairs
  cIntList,
  cSpecialList,
  cVillageList,
  cUlimf,
  cSpecialStat,
  cVillageStat,
  cAnimalStat,
  cPyramidInfo,
  cQuestInfo,
  cPigeon,
  cEnum0,  // + EnumSlot
  kClasses = cEnum0 + kEnums
};

std::string Qualified(std::string_view type, bool game) {
  return std::string(type) + ", " + std::string(game ? kGameLibrary : kCoreLibrary);
}

// The long generic names, built once.
struct Names {
  std::string nullableDate = "System.Nullable`1[[System.DateTime, " + std::string(kCoreLibrary) + "]]";
  std::string intList = "System.Collections.Generic.List`1[[" + Qualified("System.Int32", false) + "]]";
  std::string specialList = "System.Collections.Generic.List`1[[" + Qualified("SpecialBuildingType", true) + "]]";
  std::string villageList = "System.Collections.Generic.List`1[[" + Qualified("VillageType", true) + "]]";
  struct Map {
    std::string dict, kvp, kvpArray, comparer, key, value;
    bool intValue = false;
  };
  Map maps[6];
  Names() {
    const char* keys[6] = {"SpecialBuildingType", "VillageType", "AnimalType",
                           "Pyramid_Level",       "QuestType",   "QuestType"};
    const char* values[6] = {"SpecialBuildingStat", "VillageState", "AnimalState", "PyramidInfo", "DailyQuestInfo", ""};
    for (int i = 0; i < 6; ++i) {
      Map& m = maps[i];
      m.key = keys[i];
      m.intValue = i == 5;
      m.value = m.intValue ? "System.Int32" : values[i];
      const std::string args = "[[" + Qualified(m.key, true) + "],[" + Qualified(m.value, !m.intValue) + "]]";
      m.dict = "System.Collections.Generic.Dictionary`2" + args;
      m.kvp = "System.Collections.Generic.KeyValuePair`2" + args;
      m.kvpArray = m.kvp + "[]";
      m.comparer = "System.Collections.Generic.EnumEqualityComparer`1[[" + Qualified(m.key, true) + "]]";
    }
  }
};

const Names& N() {
  // Built on first use and kept to the end of the program, so the string views that MemberType
  // takes from it stay valid.
  static const Names names;
  return names;
}

// One member of a class's metadata.
struct MemberType {
  std::string_view name;
  uint8_t binaryType;
  uint8_t primitive = 0;       // Primitive, PrimitiveArray
  std::string_view className;  // SystemClass, Class
};
MemberType Prim(std::string_view n, uint8_t p) { return {n, kPrimitive, p, {}}; }
MemberType Sys(std::string_view n, std::string_view c) { return {n, kSystemClass, 0, c}; }
MemberType Game(std::string_view n, std::string_view c) { return {n, kClass, 0, c}; }

// What waits in the queue: a reference object, written when its turn comes.
enum class Kind : uint8_t {
  Map,
  Comparer,
  KvpArray,
  IntList,
  EnumList,
  IntArray,
  EnumArray,
  EmptyIntArray,
  EmptyEnumArray,
  Ulimf,
  Special,
  Village,
  Animal,
  Pyramid,
  Quest,
  PigeonArray,
  Pigeon
};
struct Pending {
  int32_t id;
  Kind kind;
  int slot;           // map index, enum slot
  // Borrowed, and null for the shared singletons. For int and enum lists and their arrays it
  // points at the first element, otherwise at the object itself.
  const void* p;      // the object
  int32_t size = 0;   // lists and arrays: items held
  int32_t extra = 0;  // lists: capacity; arrays: capacity
};

class Writer {
 public:
  // Single use: the counter and the id tables are not reset, and the finished buffer is moved out.
  std::vector<uint8_t> Run(const PlayerStat& p) {
    out_.reserve(24 * 1024);
    queue_.reserve(512);
    U8(0);  // SerializedStreamHeader: root 1, header -1, version 1.0
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    counter_ = 2;  // the root took id 1
    prev_ = &p;
    prevId_ = 1;
    Root(p);
    for (size_t head = 0; head < queue_.size(); ++head) {
      // Copied, because Object may append to queue_ and move its storage; the index loop goes on
      // until no object adds another.
      const Pending item = queue_[head];
      Object(item);
    }
    U8(kMessageEnd);
    return std::move(out_);
  }

 private:
  // ---- bytes ----
  void U8(uint8_t b) { out_.push_back(b); }
  void I32(int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out_.insert(out_.end(), b, b + 4);
  }
  void U64(uint64_t v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    out_.insert(out_.end(), b, b + 8);
  }
  void F32(float v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out_.insert(out_.end(), b, b + 4);
  }
  void Str(std::string_view s) {
    // The length goes out seven bits at a time, lowest first, with the top bit set while more
    // follow. A length of 300 gives 0xAC, then 0x02. It counts bytes, not characters.
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Bool(bool b) { U8(b ? 1 : 0); }
  void Date(const DateTime& d) { U64(d.ToBinaryRaw()); }
  void NullableDate(const std::optional<DateTime>& d) {
    if (!d) {
      U8(kObjectNull);
      return;
    }
    // A set date is written as a typed primitive: the member is declared as a class type, so the
    // value must carry its own type code.
    U8(kMemberPrimitiveTyped);
    U8(kDateTime);
    Date(*d);
  }
  // The declared type depends on the value: the metadata names plain DateTime when the first
  // instance written holds a date, and the nullable type when it does not.
  std::string_view NullableDateType(const std::optional<DateTime>& d) {
    return d ? std::string_view("System.DateTime") : std::string_view(N().nullableDate);
  }

  // ---- ids ----
  // A reference object seen for the first time: the next id, queued. Only comparers and empty
  // arrays are ever shared, and those come through Shared.
  void Ref(Kind kind, int slot, const void* obj, int32_t size = 0, int32_t extra = 0) {
    // Ids are handed out when the reference is written, not when the object is, so the queue is
    // already in id order. With counter_ at 7 this reference says 7 and the next new object gets
    // 8.
    const int32_t id = counter_++;
    prev_ = obj;
    prevId_ = id;
    queue_.push_back(Pending{id, kind, slot, obj, size, extra});
    U8(kMemberReference);
    I32(id);
  }
  // A per-type singleton (comparer, empty array): the id it got first, the counter moving on all
  // the same unless it was also the object looked up just before.
  void Shared(Kind kind, int slot, int32_t* seen) {
    // The address of the caller's id variable stands for the singleton, so each singleton needs a
    // variable of its own that lives as long as the writer.
    const void* identity = seen;
    int32_t id;
    if (identity == prev_) {
      // The same object twice in a row, as with two empty int lists queued side by side: the id is
      // reused and the counter stays put.
      id = prevId_;
    } else if (*seen != 0) {
      // A later meeting uses up a number without writing it. If the comparer got 9 and counter_ is
      // 20, the reference says 9 and the next new object gets 21.
      id = *seen;
      ++counter_;
    } else {
      id = counter_++;
      *seen = id;
      queue_.push_back(Pending{id, kind, slot, nullptr});
    }
    prev_ = identity;
    prevId_ = id;
    U8(kMemberReference);
    I32(id);
  }

  // ---- class records ----
  // Writes the class record header: the full metadata the first time a class is written, a
  // reference to it after.
  void Class(int slot, int32_t id, bool game, std::string_view name, std::initializer_list<MemberType> members) {
    Class(slot, id, game, name, std::span<const MemberType>(members.begin(), members.size()));
  }
  void Class(int slot, int32_t id, bool game, std::string_view name, std::span<const MemberType> members) {
    // meta_ keeps the id of the record that carried the class's metadata, and zero means none has
    // yet. If the first enum of a type was written as -12, a later one with id -15 is the byte 1,
    // then -15, then -12, and its value follows.
    if (meta_[slot] != 0) {
      U8(kClassWithId);
      I32(id);
      I32(meta_[slot]);
      return;
    }
    meta_[slot] = id;
    U8(game ? kClassWithMembersAndTypes : kSystemClassWithMembersAndTypes);
    I32(id);
    Str(name);
    I32(static_cast<int32_t>(members.size()));
    // The format wants the names together, then the type codes, then the type details, hence three
    // passes. In the last one an int member adds only its primitive code, while a game class adds
    // its name and library id.
    for (const MemberType& m : members) Str(m.name);
    for (const MemberType& m : members) U8(m.binaryType);
    for (const MemberType& m : members) {
      switch (m.binaryType) {
        case kPrimitive:
        case kPrimitiveArray: U8(m.primitive); break;
        case kSystemClass: Str(m.className); break;
        case kClass:
          Str(m.className);
          I32(lib_);
          break;
        default: break;
      }
    }
    if (game) I32(lib_);
  }

  void Enum(int slot, int32_t value) {
    // Enums are value types written where they stand: the id is negated and no reference is
    // needed. The number is still used up, so with counter_ at 30 the enum is -30 and the next new
    // object 31.
    const int32_t id = -(counter_++);
    Class(cEnum0 + slot, id, true, kEnumNames[slot], {Prim("value__", kInt32)});
    I32(value);
  }

  // ---- the record ----
  template <class K, class V>
  void MapRef(const Dictionary<K, V>& m, int index) {
    Ref(Kind::Map, index, &m, static_cast<int32_t>(m.Count()));
  }
  void IntListRef(const int32_t* data, size_t n) {
    Ref(Kind::IntList, 0, data, static_cast<int32_t>(n), nrbf::dotnet::ListCapacityAfterAdds(static_cast<int32_t>(n)));
  }
  void UlimfRef(const Ulimf& u) { Ref(Kind::Ulimf, 0, &u); }

  void Root(const PlayerStat& p) {
    // The game library comes first, right before the root's metadata.
    lib_ = counter_++;
    prev_ = &lib_;
    U8(kBinaryLibrary);
    I32(lib_);
    Str(kGameLibrary);

    // The root uses the extra slot after the last class, which is why meta_ has kClasses + 1
    // entries.
    Instance(kClasses, 1, p);
  }

  // The member list of a class, as its metadata gives it.
  struct Layout {
    Writer& w;
    std::array<MemberType, 80> members;  // more than any class of the record has
    size_t count = 0;
    template <class T>
    void Field(std::string_view name, const T& value) {
      members[count++] = w.TypeOf(name, value);
    }
  };
  // Each field type needs a TypeOf here and a Put below that agree: the bytes Put writes must be
  // what the declared type promises, or everything after them is misread.
  MemberType TypeOf(std::string_view n, int32_t) { return Prim(n, kInt32); }
  MemberType TypeOf(std::string_view n, bool) { return Prim(n, kBoolean); }
  MemberType TypeOf(std::string_view n, float) { return Prim(n, kSingle); }
  MemberType TypeOf(std::string_view n, const DateTime&) { return Prim(n, kDateTime); }
  MemberType TypeOf(std::string_view n, const std::optional<DateTime>& d) { return Sys(n, NullableDateType(d)); }
  template <class E>
  requires std::is_enum_v<E> MemberType TypeOf(std::string_view n, E) { return Game(n, kDotNetName<E>); }
  MemberType TypeOf(std::string_view n, const Ulimf&) { return Game(n, "Ulimf"); }
  MemberType TypeOf(std::string_view n, const std::vector<int32_t>&) { return Sys(n, N().intList); }
  MemberType TypeOf(std::string_view n, const std::vector<SpecialBuildingType>&) { return Sys(n, N().specialList); }
  MemberType TypeOf(std::string_view n, const std::vector<VillageType>&) { return Sys(n, N().villageList); }
  MemberType TypeOf(std::string_view n, const std::optional<std::vector<HomingPigeon>>&) {
    return Game(n, "HomingPigeon[]");
  }
  template <class K, class V>
  MemberType TypeOf(std::string_view n, const Dictionary<K, V>& m) {
    return Sys(n, N().maps[MapSlot(m)].dict);
  }

  // The member values of an instance, in order.
  struct Values {
    Writer& w;
    template <class T>
    void Field(std::string_view, const T& value) {
      w.Put(value);
    }
  };
  void Put(int32_t v) { I32(v); }
  void Put(bool v) { Bool(v); }
  void Put(float v) { F32(v); }
  void Put(const DateTime& v) { Date(v); }
  void Put(const std::optional<DateTime>& v) { NullableDate(v); }
  template <class E>
  requires std::is_enum_v<E>
  void Put(E v) { Enum(SlotOf<E>(), static_cast<int32_t>(v)); }
  void Put(const Ulimf& u) { UlimfRef(u); }
  void Put(const std::vector<int32_t>& v) { IntListRef(v.data(), v.size()); }
  template <class E>
  requires std::is_enum_v<E>
  void Put(const std::vector<E>& v) { EnumListRef(v, SlotOf<E>()); }
  // An absent list is a null record, while a present but empty one is still queued as an array of
  // length 0 with its own id.
  void Put(const std::optional<std::vector<HomingPigeon>>& list) {
    if (list)
      Ref(Kind::PigeonArray, 0, &*list, static_cast<int32_t>(list->size()));
    else
      U8(kObjectNull);
  }
  template <class K, class V>
  void Put(const Dictionary<K, V>& m) {
    MapRef(m, MapSlot(m));
  }

  // The record or one of its classes: the class record (full metadata the first time), then
  // the member values.
  template <class C>
  void Instance(int slot, int32_t id, const C& s) {
    constexpr std::string_view className = kDotNetName<C>;
    // The layout is gathered only for the first instance; later ones need just the id of that
    // metadata. Both visits go through the same VisitFields, which keeps member order and value
    // order in step.
    if (meta_[slot] == 0) {
      Layout layout{*this, {}};
      VisitFields(s, layout);
      Class(slot, id, true, className, std::span<const MemberType>(layout.members.data(), layout.count));
    } else {
      Class(slot, id, true, className, std::span<const MemberType>());
    }
    Values values{*this};
    VisitFields(s, values);
  }

  void Object(const Pending& o) {
    const Names& n = N();
    switch (o.kind) {
      case Kind::Map: Map(o); break;
      case Kind::Comparer:
        // A comparer has no members and is written without meta_: Shared queues the comparer of a
        // key type once, so its metadata cannot repeat.
        U8(kSystemClassWithMembersAndTypes);
        I32(o.id);
        Str(n.maps[o.slot].comparer);
        I32(0);
        break;
      case Kind::KvpArray: KvpArray(o); break;
      case Kind::IntList:
      case Kind::EnumList: List(o); break;
      case Kind::IntArray: {
        U8(kArraySinglePrimitive);
        I32(o.id);
        // The array is as long as the list's capacity, with zeros after the items: 5 items and a
        // capacity of 8 give 5 values and 3 zeros.
        I32(o.extra);
        U8(kInt32);
        const auto* items = static_cast<const int32_t*>(o.p);
        for (int32_t i = 0; i < o.size; ++i) I32(items[i]);
        for (int32_t i = o.size; i < o.extra; ++i) I32(0);
        break;
      }
      case Kind::EnumArray: {
        ArrayHeader(o.id, o.extra, kEnumNames[o.slot]);
        const auto* items = static_cast<const int32_t*>(o.p);
        for (int32_t i = 0; i < o.size; ++i) Enum(o.slot, items[i]);
        for (int32_t i = o.size; i < o.extra; ++i) Enum(o.slot, 0);
        break;
      }
      case Kind::EmptyIntArray:
        U8(kArraySinglePrimitive);
        I32(o.id);
        I32(0);
        U8(kInt32);
        break;
      case Kind::EmptyEnumArray: ArrayHeader(o.id, 0, kEnumNames[o.slot]); break;
      case Kind::Ulimf: {
        const auto& u = *static_cast<const Ulimf*>(o.p);
        Class(cUlimf, o.id, true, "Ulimf", {Sys("intList", n.intList), Prim("remainder", kDecimal)});
        IntListRef(u.intList.data(), u.intList.size());
        // A decimal travels as length-prefixed text rather than as binary digits.
        Str(u.remainder.ToString());
        break;
      }
      case Kind::Special: Instance(cSpecialStat, o.id, *static_cast<const SpecialBuildingStat*>(o.p)); break;
      case Kind::Village: Instance(cVillageStat, o.id, *static_cast<const VillageState*>(o.p)); break;
      case Kind::Animal: Instance(cAnimalStat, o.id, *static_cast<const AnimalState*>(o.p)); break;
      case Kind::Pyramid: Instance(cPyramidInfo, o.id, *static_cast<const PyramidInfo*>(o.p)); break;
      case Kind::Quest: Instance(cQuestInfo, o.id, *static_cast<const DailyQuestInfo*>(o.p)); break;
      case Kind::PigeonArray: {
        const auto& list = *static_cast<const std::vector<HomingPigeon>*>(o.p);
        ArrayHeader(o.id, static_cast<int32_t>(list.size()), "HomingPigeon");
        for (const HomingPigeon& h : list) Ref(Kind::Pigeon, 0, &h);
        break;
      }
      case Kind::Pigeon: Instance(cPigeon, o.id, *static_cast<const HomingPigeon*>(o.p)); break;
    }
  }

  // BinaryArray of one dimension whose elements are of a game class or enum.
  void ArrayHeader(int32_t id, int32_t length, std::string_view elementClass) {
    U8(kBinaryArray);
    I32(id);
    U8(0);  // single
    I32(1);
    I32(length);
    U8(kClass);
    Str(elementClass);
    I32(lib_);
  }

  template <class E>
  void EnumListRef(const std::vector<E>& items, int slot) {
    static_assert(sizeof(E) == sizeof(int32_t));
    // Copies of arrays: capacity = count, version 0.
    Ref(Kind::EnumList, slot, items.data(), static_cast<int32_t>(items.size()), static_cast<int32_t>(items.size()));
  }

  void List(const Pending& o) {
    const Names& n = N();
    if (o.kind == Kind::IntList) {
      Class(cIntList, o.id, false, n.intList,
            {{"_items", kPrimitiveArray, kInt32, {}}, Prim("_size", kInt32), Prim("_version", kInt32)});
      // A list without capacity points at the shared empty array of its element type, as .NET
      // lists do; otherwise the queued array takes over the item pointer, size and capacity.
      if (o.extra == 0)
        Shared(Kind::EmptyIntArray, 0, &emptyInt_);
      else
        Ref(Kind::IntArray, 0, o.p, o.size, o.extra);
      I32(o.size);
      I32(o.size);  // as after that many Adds
      return;
    }
    // Any slot other than eSpecial is written as the village list, so a third enum list needs its
    // own class slot and names.
    const bool special = o.slot == eSpecial;
    Class(special ? cSpecialList : cVillageList, o.id, false, special ? n.specialList : n.villageList,
          {Game("_items", special ? "SpecialBuildingType[]" : "VillageType[]"), Prim("_size", kInt32),
           Prim("_version", kInt32)});
    if (o.extra == 0)
      Shared(Kind::EmptyEnumArray, o.slot, &emptyEnum_[o.slot]);
    else
      Ref(Kind::EnumArray, o.slot, o.p, o.size, o.extra);
    I32(o.size);
    I32(0);
  }

  void Map(const Pending& o) {
    const Names::Map& names = N().maps[o.slot];
    int32_t version = 0;
    switch (o.slot) {
      case 0: version = static_cast<const Dictionary<SpecialBuildingType, SpecialBuildingStat>*>(o.p)->Version(); break;
      case 1: version = static_cast<const Dictionary<VillageType, VillageState>*>(o.p)->Version(); break;
      case 2: version = static_cast<const Dictionary<AnimalType, AnimalState>*>(o.p)->Version(); break;
      case 3: version = static_cast<const Dictionary<Pyramid_Level, PyramidInfo>*>(o.p)->Version(); break;
      case 4: version = static_cast<const Dictionary<QuestType, DailyQuestInfo>*>(o.p)->Version(); break;
      case 5: version = static_cast<const Dictionary<QuestType, int32_t>*>(o.p)->Version(); break;
    }
    const int32_t hashSize = nrbf::dotnet::DictionaryHashSizeAfterAdds(o.size);
    // Only a map with no items, version 0 and hash size 0 leaves out the KeyValuePairs member. An
    // empty map with any other version still gets a pair array, of length 0.
    const bool neverFilled = o.size == 0 && version == 0 && hashSize == 0;
    const int slot = cSpecialMap + o.slot;
    if (neverFilled) {
      Class(slot, o.id, false, names.dict,
            {Prim("Version", kInt32), Sys("Comparer", names.comparer), Prim("HashSize", kInt32)});
    } else {
      Class(slot, o.id, false, names.dict,
            {Prim("Version", kInt32), Sys("Comparer", names.comparer), Prim("HashSize", kInt32),
             Sys("KeyValuePairs", names.kvpArray)});
    }
    I32(version);
    // Maps with the same key type share the one comparer of that type.
    const int keySlot = o.slot == 5 ? 4 : o.slot;
    // Maps 4 and 5 build the same comparer name, so it does not matter which of them queues it.
    Shared(Kind::Comparer, o.slot, &comparer_[keySlot]);
    I32(hashSize);
    // This condition has to match the member list chosen above, since a reader takes as many
    // values as the metadata declares.
    if (!neverFilled) Ref(Kind::KvpArray, o.slot, o.p, o.size);
  }

  template <class K, class V, class F>
  void Pairs(const Pending& o, int keyEnum, F&& value) {
    const auto& map = *static_cast<const Dictionary<K, V>*>(o.p);
    const Names::Map& names = N().maps[o.slot];
    U8(kBinaryArray);
    I32(o.id);
    U8(0);
    I32(1);
    I32(o.size);
    U8(kSystemClass);
    Str(names.kvp);
    // Bound by reference, because the callbacks for object values queue the address of v, which is
    // read only after this loop has ended.
    for (const auto& [k, v] : map) {
      // The pair takes its number before its key and value: with counter_ at 40 the pair is -40,
      // its key -41 and a value object 42. An int value takes none.
      const int32_t id = -(counter_++);
      if (names.intValue) {
        Class(cSpecialKvp + o.slot, id, false, names.kvp, {Game("key", names.key), Prim("value", kInt32)});
      } else {
        Class(cSpecialKvp + o.slot, id, false, names.kvp, {Game("key", names.key), Game("value", names.value)});
      }
      Enum(keyEnum, static_cast<int32_t>(k));
      value(v);
    }
  }

  void KvpArray(const Pending& o) {
    switch (o.slot) {
      case 0:
        Pairs<SpecialBuildingType, SpecialBuildingStat>(o, eSpecial, [&](const auto& v) { Ref(Kind::Special, 0, &v); });
        break;
      case 1: Pairs<VillageType, VillageState>(o, eVillage, [&](const auto& v) { Ref(Kind::Village, 0, &v); }); break;
      case 2: Pairs<AnimalType, AnimalState>(o, eAnimal, [&](const auto& v) { Ref(Kind::Animal, 0, &v); }); break;
      case 3: Pairs<Pyramid_Level, PyramidInfo>(o, ePyramid, [&](const auto& v) { Ref(Kind::Pyramid, 0, &v); }); break;
      case 4: Pairs<QuestType, DailyQuestInfo>(o, eQuest, [&](const auto& v) { Ref(Kind::Quest, 0, &v); }); break;
      case 5: Pairs<QuestType, int32_t>(o, eQuest, [&](int32_t v) { I32(v); }); break;
    }
  }

  std::vector<uint8_t> out_;
  std::vector<Pending> queue_;
  int32_t counter_ = 1;
  int32_t lib_ = 0;
  const void* prev_ = nullptr;
  int32_t prevId_ = 0;
  int32_t meta_[kClasses + 1] = {};
  // One id per key type, for map slots 0 to 4, with 0 until the comparer is first met. The
  // addresses of these entries are the identities Shared compares.
  int32_t comparer_[5] = {};
  int32_t emptyInt_ = 0;
  int32_t emptyEnum_[kEnums] = {};
};

}  // namespace

std::vector<uint8_t> PlayerStatWriter::Write(const PlayerStat& record) { return Writer().Run(record); }

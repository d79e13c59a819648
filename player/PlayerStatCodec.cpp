/*
 * Converts a PlayerStat to and from a graph of .NET objects, and picks the quicker byte-level
 * reader and writer where they serve. Writer and Reader each hand a small Members visitor to
 * VisitFields; the C++ type of a field selects the overload, which handles a plain value at once
 * or goes down into a map, list or class, where VisitFields runs again. Reading reports faults to
 * one shared Problems object instead of throwing. Loops stop once it holds a problem, and
 * FromDocument then drops the half-filled record.
 */
#include "player/PlayerStatCodec.h"

#include <string_view>
#include <type_traits>
#include <utility>

#include "player/NrbfDotNet.h"
#include "player/PlayerStatFields.h"
#include "player/PlayerStatReader.h"
#include "player/PlayerStatWriter.h"

using nrbf::Object;
using nrbf::Value;
using nrbf::dotnet::Builder;
using nrbf::dotnet::Fields;
using nrbf::dotnet::Problems;
using nrbf::dotnet::Type;

namespace {

// ---- the .NET types of the record's fields ----

struct Types {
  Type intType = Type::Int32();
  Type intList = Type::List(Type::Int32());
  Type ulimf = Type::Class("Ulimf");
  // Members are initialised in the order declared, so special and village must stay above the
  // lists and maps built from them.
  Type special = Type::Enum("SpecialBuildingType");
  Type village = Type::Enum("VillageType");
  Type specialList = Type::List(special);
  Type villageList = Type::List(village);
  // These names repeat the kDotNetName strings as literals. Change both together, or the declared
  // type of a map and the class of its values part ways.
  Type specialMap = Type::Dictionary(special, Type::Class("SpecialBuildingStat"));
  Type villageMap = Type::Dictionary(village, Type::Class("VillageState"));
  Type animalMap = Type::Dictionary(Type::Enum("AnimalType"), Type::Class("AnimalState"));
  Type pyramidMap = Type::Dictionary(Type::Enum("Pyramid_Level"), Type::Class("PyramidInfo"));
  Type questMap = Type::Dictionary(Type::Enum("QuestType"), Type::Class("DailyQuestInfo"));
  Type questCountMap = Type::Dictionary(Type::Enum("QuestType"), Type::Int32());
  Type pigeonArray = Type::Array(Type::Class("HomingPigeon"));
};

// Built at the first call and shared from then on, so the type descriptions are not made again for
// each field.
const Types& T() {
  static const Types types;
  return types;
}

// ---- writing ----

class Writer {
 public:
  explicit Writer(nrbf::Document& doc) : b_(doc) {}

  Object* Root(const PlayerStat& p) {
    Object* root = b_.doc().NewObject(PlayerStatCodec::kRootClassName, std::string(nrbf::dotnet::kGameLibrary));
    Members m{*this, *root};
    VisitFields(p, m);
    return root;
  }

 private:
  // The first type argument describes the key and the second the value. Entries go out in the
  // map's own iteration order, and its version number is written along, which Reader::Map
  // restores.
  template <class K, class V, class F>
  Object* Map(const Dictionary<K, V>& map, const Type& type, std::string_view keyEnum, F&& value) {
    std::vector<std::pair<Value, Value>> entries;
    entries.reserve(map.Count());
    const std::string keyName(keyEnum);
    for (const auto& [k, v] : map) entries.emplace_back(b_.Enum(keyName, static_cast<int32_t>(k)), value(v));
    return b_.Dictionary(type.args()[0], type.args()[1], std::move(entries), map.Version());
  }

  // Unlike EnumList, this passes no capacity or version and leaves both to the builder.
  Object* IntList(const std::vector<int32_t>& items) {
    std::vector<Value> values(items.begin(), items.end());
    return b_.List(T().intType, std::move(values));
  }

  // The pyramid lists are copies of arrays (new List<T>(array)): capacity = count, version 0.
  template <class E>
  Object* EnumList(const std::vector<E>& items, const Type& listType) {
    const Type& element = listType.args()[0];
    std::vector<Value> values;
    values.reserve(items.size());
    for (E e : items) values.push_back(b_.Enum(element.name(), static_cast<int32_t>(e)));
    return b_.List(element, std::move(values), static_cast<int32_t>(items.size()), 0);
  }

  // The remainder travels as decimal text, which Reader::UlimfValue parses back, so no binary
  // floating point comes between.
  Object* UlimfObject(const Ulimf& u) {
    Object* o = b_.NewClass("Ulimf");
    std::vector<Value> groups(u.intList.begin(), u.intList.end());
    b_.AddObject(*o, "intList", T().intList, b_.List(T().intType, std::move(groups)));
    b_.AddDecimal(*o, "remainder", u.remainder.ToString());
    return o;
  }

  // Adds one field of the record or of one of its classes to obj.
  struct Members {
    // Holds references only, so a Members must not outlive the writer or the object it fills.
    Writer& w;
    Object& obj;
    // This template parameter hides the function T() inside the body, so the shared types cannot
    // be reached from here; the Add overloads use them instead.
    template <class T>
    void Field(const char* name, const T& value) {
      w.Add(obj, name, value);
    }
  };

  // The overloads fix how each C++ type is stored. A field of another arithmetic type, such as
  // int64_t or double, converts equally well to int32_t, bool and float, so the call is ambiguous
  // and does not compile until it gets an overload of its own.
  void Add(Object& o, const char* name, int32_t v) { b_.AddInt(o, name, v); }
  void Add(Object& o, const char* name, bool v) { b_.AddBool(o, name, v); }
  void Add(Object& o, const char* name, float v) { b_.AddFloat(o, name, v); }
  void Add(Object& o, const char* name, const DateTime& v) { b_.AddDateTime(o, name, v); }
  void Add(Object& o, const char* name, const std::optional<DateTime>& v) { b_.AddNullableDateTime(o, name, v); }
  // The constraint keeps this template to enums; without it, it would also compete for the class
  // types handled below.
  template <class E>
  requires std::is_enum_v<E>
  void Add(Object& o, const char* name, E v) {
    b_.AddEnum(o, name, std::string(kDotNetName<E>), static_cast<int32_t>(v));
  }
  void Add(Object& o, const char* name, const Ulimf& v) { b_.AddObject(o, name, T().ulimf, UlimfObject(v)); }
  void Add(Object& o, const char* name, const std::vector<int32_t>& v) {
    b_.AddObject(o, name, T().intList, IntList(v));
  }
  void Add(Object& o, const char* name, const std::vector<SpecialBuildingType>& v) {
    b_.AddObject(o, name, T().specialList, EnumList(v, T().specialList));
  }
  void Add(Object& o, const char* name, const std::vector<VillageType>& v) {
    b_.AddObject(o, name, T().villageList, EnumList(v, T().villageList));
  }
  void Add(Object& o, const char* name, const std::optional<std::vector<HomingPigeon>>& v) {
    b_.AddObject(o, name, T().pigeonArray, Pigeons(v));
  }
  // Counters are stored as plain integers, while class values become objects of their own through
  // Class. Both branches return a Value, so the lambda has one return type.
  template <class K, class V>
  void Add(Object& o, const char* name, const Dictionary<K, V>& map) {
    const Type& type = MapType(map);
    b_.AddObject(o, name, type, Map(map, type, kDotNetName<K>, [&](const V& v) {
                   if constexpr (std::is_same_v<V, int32_t>)
                     return Value(v);
                   else
                     return Value(Class(v));
                 }));
  }

  // One overload for each map type of the record. A new map type needs a line here and an entry in
  // Types, otherwise Add does not compile for it.
  static const Type& MapType(const Dictionary<SpecialBuildingType, SpecialBuildingStat>&) { return T().specialMap; }
  static const Type& MapType(const Dictionary<VillageType, VillageState>&) { return T().villageMap; }
  static const Type& MapType(const Dictionary<AnimalType, AnimalState>&) { return T().animalMap; }
  static const Type& MapType(const Dictionary<Pyramid_Level, PyramidInfo>&) { return T().pyramidMap; }
  static const Type& MapType(const Dictionary<QuestType, DailyQuestInfo>&) { return T().questMap; }
  static const Type& MapType(const Dictionary<QuestType, int32_t>&) { return T().questCountMap; }

  // An instance of one of the record's small classes.
  template <class C>
  Object* Class(const C& s) {
    Object* o = b_.NewClass(std::string(kDotNetName<C>));
    Members m{*this, *o};
    VisitFields(s, m);
    return o;
  }

  // No list and an empty list stay distinct: nullopt is written as a null reference, an empty
  // vector as an array of length 0. Reader::Pigeons keeps the same distinction.
  Object* Pigeons(const std::optional<std::vector<HomingPigeon>>& list) {
    if (!list) return nullptr;
    std::vector<Value> items;
    items.reserve(list->size());
    for (const HomingPigeon& p : *list) items.emplace_back(Class(p));
    return b_.Array(T().pigeonArray.args()[0], std::move(items));
  }

  Builder b_;
};

// ---- reading ----

class Reader {
 public:
  explicit Reader(Problems& p) : p_(p) {}

  // A wrong root is reported before any field is read. The class found is named only when there is
  // one, not for a null root or an array.
  void Root(const Object* obj, PlayerStat& r) {
    if (!obj || obj->isArray || obj->className != PlayerStatCodec::kRootClassName) {
      p_.Add(std::string("the stream does not hold a ") + PlayerStatCodec::kRootClassName +
             (obj && !obj->isArray ? " (found " + obj->className + ")" : ""));
      return;
    }
    Fields f(obj, p_, "PlayerStat");
    const std::string record;  // the record's own fields are named as they stand
    Members m{*this, f, record};
    VisitFields(r, m);
  }

 private:
  // A class instance of the game library with this name; nullptr (and a problem) otherwise.
  const Object* Ref(const Value& v, const std::string& what, std::string_view className) {
    const Object* o = nrbf::dotnet::ToObject(v, p_, what);
    if (!p_.ok()) return nullptr;
    if (!o) {
      p_.Add(what + ": null where a " + std::string(className) + " must be");
      return nullptr;
    }
    if (o->isArray || o->className != className) {
      p_.Add(what + ": expected a " + std::string(className) + ", found " + (o->isArray ? "an array" : o->className));
      return nullptr;
    }
    return o;
  }

  // The count runs across the whole record, not per collection. A list of 60000 items reached from
  // 17 places adds up to 1020000 and is refused at the seventeenth, though each visit alone is
  // within kMaxListItems. Exactly kMaxTotalItems still passes.
  bool Budget(size_t n, const std::string& what) {
    items_ += n;
    if (items_ <= PlayerStatCodec::kMaxTotalItems) return true;
    p_.Add(what + ": the record holds more than " + std::to_string(PlayerStatCodec::kMaxTotalItems) + " items in all");
    return false;
  }

  // Null returns false without a problem, which is what makes missing collections read as empty.
  // The search starts and ends at position 0, so this is a starts-with test: the generic type
  // arguments after the prefix are not compared.
  bool IsCollection(const Object* o, std::string_view prefix, const std::string& what) {
    if (!o) return false;
    if (o->isArray || o->className.rfind(prefix, 0) != 0) {
      p_.Add(what + ": expected a " + std::string(prefix) + ", found " + (o->isArray ? "an array" : o->className));
      return false;
    }
    return true;
  }

  // A null or absent map reads as an empty one: nothing in the game could use a missing map.
  template <class K, class V, class F>
  Dictionary<K, V> Map(const Object* dict, const std::string& what, std::string_view keyEnum, F&& value) {
    Dictionary<K, V> out;
    if (!p_.ok() || !IsCollection(dict, "System.Collections.Generic.Dictionary`2[[", what)) return out;
    auto entries = nrbf::dotnet::DictionaryEntries(dict, p_, what);
    if (!p_.ok()) return out;
    // The size is checked before Budget adds it, so one oversized map is reported under its own
    // name.
    if (entries.size() > PlayerStatCodec::kMaxMapEntries) {
      p_.Add(what + ": " + std::to_string(entries.size()) + " entries is more than a record can hold");
      return out;
    }
    if (!Budget(entries.size(), what)) return out;
    for (size_t i = 0; i < entries.size() && p_.ok(); ++i) {
      // Names the entry by position, as in "villageState[2].key", because the key itself may be
      // what cannot be read.
      const std::string at = what + "[" + std::to_string(i) + "]";
      int32_t key = EnumValue(entries[i].first, at + ".key", keyEnum);
      V v{};
      if constexpr (!std::is_same_v<V, int32_t>) {
        // A null class value keeps its key with a default V, and the gap tells the holder which
        // slot to fill. Integer maps have no such case; their values go straight to ToInt.
        if (entries[i].second.IsNull()) {
          gaps_.push_back({what, key});
        } else {
          v = value(entries[i].second, at + ".value");
        }
      } else {
        v = value(entries[i].second, at + ".value");
      }
      if (!p_.ok()) break;
      // Add returns false for a key already present, and the whole record is then refused instead
      // of one entry silently winning.
      if (!out.Add(static_cast<K>(key), std::move(v))) p_.Add(what + ": key " + std::to_string(key) + " appears twice");
    }
    // Carries over the stored version number once the entries are in, so that Writer::Map can
    // write it back. A map stored without one is left as it is.
    if (const Value* version = dict->Get("Version"))
      out.SetVersion(nrbf::dotnet::ToInt(*version, p_, what + ".Version"));
    return out;
  }

  // An enum record of the named type, or a plain Int32 as other writers may keep it.
  int32_t EnumValue(const Value& v, const std::string& what, std::string_view enumName) {
    if (const Object* o = v.AsObject(); o && !o->isArray && o->className != enumName) {
      p_.Add(what + ": expected a " + std::string(enumName) + ", found " + o->className);
      return 0;
    }
    return nrbf::dotnet::ToEnum(v, p_, what);
  }

  // The common entry for lists: shape, size and budget are settled here, so IntList, EnumList and
  // UlimfValue only convert elements. An empty result means either an empty or null list or a
  // problem, and p_ tells which.
  std::vector<Value> Items(const Object* list, const std::string& what) {
    if (!p_.ok() || !IsCollection(list, "System.Collections.Generic.List`1[[", what)) return {};
    auto items = nrbf::dotnet::ListItems(list, p_, what);
    if (items.size() > PlayerStatCodec::kMaxListItems) {
      p_.Add(what + ": " + std::to_string(items.size()) + " items is more than a record can hold");
      return {};
    }
    if (!Budget(items.size(), what)) return {};
    return items;
  }

  std::vector<int32_t> IntList(const Object* list, const std::string& what) {
    std::vector<int32_t> out;
    auto items = Items(list, what);
    out.reserve(items.size());
    for (size_t i = 0; i < items.size() && p_.ok(); ++i)
      out.push_back(nrbf::dotnet::ToInt(items[i], p_, what + "[" + std::to_string(i) + "]"));
    return out;
  }

  template <class E>
  std::vector<E> EnumList(const Object* list, const std::string& what, std::string_view enumName) {
    std::vector<E> out;
    auto items = Items(list, what);
    out.reserve(items.size());
    for (size_t i = 0; i < items.size() && p_.ok(); ++i)
      out.push_back(static_cast<E>(EnumValue(items[i], what + "[" + std::to_string(i) + "]", enumName)));
    return out;
  }

  // A null amount reads as zero, as a field that was never set.
  Ulimf UlimfValue(const Object* o, const std::string& what) {
    Ulimf u;
    if (!p_.ok() || !o) return u;
    if (o->isArray || o->className != "Ulimf") {
      p_.Add(what + ": expected a Ulimf, found " + (o->isArray ? "an array" : o->className));
      return u;
    }
    Fields f(o, p_, what);
    const Object* list = f.Ref("intList");
    std::string text = f.Decimal("remainder");
    auto items = Items(list, what + ".intList");
    if (!p_.ok()) return u;
    // Items has already allowed up to kMaxListItems; amounts have the tighter limit of
    // kMaxUlimfGroups.
    if (items.size() > PlayerStatCodec::kMaxUlimfGroups) {
      p_.Add(what + ".intList: too many digit groups");
      return u;
    }
    // The stored groups replace any that a fresh Ulimf starts with; without this they would be
    // appended behind those.
    u.intList.clear();
    for (size_t i = 0; i < items.size() && p_.ok(); ++i)
      u.intList.push_back(nrbf::dotnet::ToInt(items[i], p_, what + ".intList[" + std::to_string(i) + "]"));
    if (!list) u.intList.push_back(0);  // no list at all: the zero the game would have made
    std::optional<Decimal> rem = Decimal::TryParse(text);
    // The text is cut to 40 characters so that a very long one does not fill the error message.
    if (!rem) {
      p_.Add(what + ".remainder: \"" + text.substr(0, 40) + "\" is not a decimal");
      return u;
    }
    u.remainder = *rem;
    return u;
  }

  // Reads one field of the record or of one of its classes; `what` names the instance in
  // problems (empty for the record itself).
  struct Members {
    Reader& r;
    Fields& f;
    // A reference, so the string must live as long as the visitor. Root therefore keeps its empty
    // string in a local variable.
    const std::string& what;

    // Inside a class instance the path grows: "pyramidInfo[0].value" and "unlockBuilding" give
    // "pyramidInfo[0].value.unlockBuilding". In the record itself the bare name is used, and this
    // is also the name a Gap carries.
    std::string Path(const char* name) const { return what.empty() ? std::string(name) : what + "." + name; }

    void Field(const char* name, int32_t& x) { x = f.Int(name); }
    void Field(const char* name, bool& x) { x = f.Bool(name); }
    void Field(const char* name, float& x) { x = f.Float(name); }
    void Field(const char* name, DateTime& x) { x = f.DateTime(name); }
    void Field(const char* name, std::optional<DateTime>& x) { x = f.NullableDateTime(name); }
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& x) { x = static_cast<E>(f.Enum(name)); }
    void Field(const char* name, Ulimf& x) { x = r.UlimfValue(f.Ref(name), Path(name)); }
    void Field(const char* name, std::vector<int32_t>& x) { x = r.IntList(f.Ref(name), Path(name)); }
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, std::vector<E>& x) { x = r.EnumList<E>(f.Ref(name), Path(name), kDotNetName<E>); }
    // Takes no path because only the record itself has a field of this type, so Pigeons can use
    // the fixed name.
    void Field(const char* name, std::optional<std::vector<HomingPigeon>>& x) { x = r.Pigeons(f.Ref(name)); }
    // A class value passes through Ref, which checks its class name, before Class reads the
    // fields.
    template <class K, class V>
    void Field(const char* name, Dictionary<K, V>& x) {
      x = r.Map<K, V>(f.Ref(name), Path(name), kDotNetName<K>, [&](const Value& v, const std::string& at) {
        if constexpr (std::is_same_v<V, int32_t>)
          return nrbf::dotnet::ToInt(v, r.p_, at);
        else
          return r.Class<V>(r.Ref(v, at, kDotNetName<V>), at);
      });
    }
  };

  // An instance of one of the record's small classes; null reads as the default one.
  template <class C>
  C Class(const Object* o, const std::string& what) {
    C s;
    if (!o) return s;
    Fields f(o, p_, what);
    Members m{*this, f, what};
    VisitFields(s, m);
    return s;
  }

  std::optional<std::vector<HomingPigeon>> Pigeons(const Object* arr) {
    if (!p_.ok() || !arr) return std::nullopt;
    if (!arr->isArray) {
      p_.Add("homingPigeonList: expected an array, found " + arr->className);
      return std::nullopt;
    }
    auto items = nrbf::dotnet::ArrayItems(arr, p_, "homingPigeonList");
    if (items.size() > PlayerStatCodec::kMaxPigeons) {
      p_.Add("homingPigeonList: " + std::to_string(items.size()) + " pigeons is more than a record can hold");
      return std::nullopt;
    }
    if (!Budget(items.size(), "homingPigeonList")) return std::nullopt;
    std::vector<HomingPigeon> out;
    out.reserve(items.size());
    for (size_t i = 0; i < items.size() && p_.ok(); ++i) {
      const std::string what = "homingPigeonList[" + std::to_string(i) + "]";
      // The slot is filled, not skipped, so later pigeons keep their index: in {pigeon, null,
      // pigeon} the gap has key 1 and the third stays at 2.
      if (items[i].IsNull()) {
        gaps_.push_back({"homingPigeonList", static_cast<int32_t>(i)});
        out.emplace_back(false);
        continue;
      }
      out.push_back(Class<HomingPigeon>(Ref(items[i], what, "HomingPigeon"), what));
    }
    return out;
  }

 public:
  // Public so that FromDocument can move it out after Root; it has meaning only when no problem
  // was found.
  std::vector<PlayerStatCodec::Gap> gaps_;

 private:
  Problems& p_;
  // Never reset, so each record needs a new Reader.
  size_t items_ = 0;
};

}  // namespace

nrbf::Document PlayerStatCodec::ToDocument(const PlayerStat& record) {
  nrbf::Document doc;
  Writer w(doc);
  doc.root = w.Root(record);
  return doc;
}

// All or nothing: the caller gets a complete record with its gaps, or no record and the first
// problem found. Gaps alone are not a failure.
PlayerStatCodec::Decoded PlayerStatCodec::FromDocument(const nrbf::Document& doc) {
  Decoded out;
  Problems problems;
  auto record = std::make_unique<PlayerStat>();
  Reader reader(problems);
  reader.Root(doc.root, *record);
  if (!problems.ok()) {
    out.error = problems.first();
    return out;
  }
  out.record = std::move(record);
  out.gaps = std::move(reader.gaps_);
  return out;
}

std::vector<uint8_t> PlayerStatCodec::Encode(const PlayerStat& record, std::string* /*error*/) {
  // The direct writer gives the bytes nrbf::Write(ToDocument(record)) gives, without the document.
  return PlayerStatWriter::Write(record);
}

PlayerStatCodec::Decoded PlayerStatCodec::Decode(std::span<const uint8_t> bytes) {
  // The lean reader takes every record shaped as ours are; anything else, and every fault, is
  // read the general way, which also names what is wrong.
  if (std::unique_ptr<PlayerStat> fast = PlayerStatReader::Read(bytes)) {
    // Only the record is set on this path, so gaps and error stay empty.
    Decoded out;
    out.record = std::move(fast);
    return out;
  }
  return DecodeGeneral(bytes);
}

// Errors come from two stages: malformed bytes are reported with their offset, a well-formed
// stream of the wrong shape with the name of the field.
PlayerStatCodec::Decoded PlayerStatCodec::DecodeGeneral(std::span<const uint8_t> bytes) {
  auto doc = nrbf::Read(bytes);
  if (!doc) {
    Decoded out;
    out.error = doc.error().message + " (at byte " + std::to_string(doc.error().offset) + ")";
    return out;
  }
  return FromDocument(doc.value());
}

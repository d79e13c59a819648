/*
 * Builds .NET-shaped objects into an NRBF document and reads them back out. A Type tree yields
 * class names and member type info, which Builder attaches to the objects it creates through its
 * Document, sharing one comparer per key type and one empty array per element type. List
 * capacities and dictionary bucket counts default to what the .NET collections would reach after
 * the same number of Add calls. On the way back, Fields finds members by name and passes each
 * value to a conversion, while ListItems and DictionaryEntries unpack collections. A mismatch is
 * written to a shared Problems and yields a zero or empty result, so callers must test ok() before
 * relying on what they read.
 */
#include "player/NrbfDotNet.h"

#include <array>

namespace nrbf::dotnet {

namespace {

// PrimitiveType::None has no case of its own and lands on System.Object, so a Type made from None
// stands for object. The None branches in MemberType and ElementType follow the same convention.
const char* PrimitiveFullName(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::String: return "System.String";
    default: return "System.Object";
  }
}

std::string NullableDateTimeName() { return "System.Nullable`1[[System.DateTime, " + std::string(kCoreLibrary) + "]]"; }

std::string KeyValuePairName(const Type& k, const Type& v) {
  return "System.Collections.Generic.KeyValuePair`2[[" + k.QualifiedName() + "],[" + v.QualifiedName() + "]]";
}

// The .NET table the bucket count of a growing dictionary walks through.
constexpr std::array<int32_t, 72> kPrimes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to the square root. The 64-bit divisor keeps d * d from
// overflowing for candidates in the int32 range.
bool IsPrime(int64_t n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  for (int64_t d = 3; d * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}

// Takes the first table entry that is at least min: 6 gives 7 and 14 gives 17. Past the table it
// tries odd numbers only (min | 1 makes the start odd) and skips primes where i - 1 is a multiple
// of 101. If nothing is found below INT32_MAX, min itself comes back.
int64_t GetPrime(int64_t min) {
  for (int32_t p : kPrimes)
    if (p >= min) return p;
  for (int64_t i = min | 1; i < INT32_MAX; i += 2)
    if (IsPrime(i) && (i - 1) % 101 != 0) return i;
  return min;
}

}  // namespace

Type Type::Primitive(PrimitiveType p) {
  Type t;
  t.kind_ = Kind::Primitive;
  t.primitive_ = p;
  return t;
}
Type Type::Enum(std::string name) {
  Type t;
  t.kind_ = Kind::Enum;
  t.name_ = std::move(name);
  return t;
}
Type Type::Class(std::string name) {
  Type t;
  t.kind_ = Kind::Class;
  t.name_ = std::move(name);
  return t;
}
Type Type::List(Type element) {
  Type t;
  t.kind_ = Kind::List;
  t.args_.push_back(std::move(element));
  return t;
}
Type Type::Dictionary(Type key, Type value) {
  Type t;
  t.kind_ = Kind::Dictionary;
  t.args_.push_back(std::move(key));
  t.args_.push_back(std::move(value));
  return t;
}
Type Type::Array(Type element) {
  Type t;
  t.kind_ = Kind::Array;
  t.args_.push_back(std::move(element));
  return t;
}
Type Type::NullableDateTime() {
  Type t;
  t.kind_ = Kind::NullableDateTime;
  return t;
}

bool Type::IsValueType() const {
  return kind_ == Kind::Primitive || kind_ == Kind::Enum || kind_ == Kind::NullableDateTime;
}

// Recurses through the type arguments. Generic arguments are written with their library, but an
// array only appends [] to the bare element name, so the library of an array of game classes has
// to come from Library().
std::string Type::FullName() const {
  switch (kind_) {
    case Kind::Primitive: return PrimitiveFullName(primitive_);
    case Kind::Enum:
    case Kind::Class: return name_;
    case Kind::List: return "System.Collections.Generic.List`1[[" + args_[0].QualifiedName() + "]]";
    case Kind::Dictionary:
      return "System.Collections.Generic.Dictionary`2[[" + args_[0].QualifiedName() + "],[" + args_[1].QualifiedName() +
             "]]";
    case Kind::Array: return args_[0].FullName() + "[]";
    case Kind::NullableDateTime: return NullableDateTimeName();
  }
  return {};
}

// A List or Dictionary reports no library even when its arguments are game classes, because the
// generic type itself lives in the core library. An array takes the answer of its element, through
// any depth of nesting.
std::string Type::Library() const {
  switch (kind_) {
    case Kind::Enum:
    case Kind::Class: return std::string(kGameLibrary);
    case Kind::Array: return args_[0].Library();
    default: return {};
  }
}

std::string Type::QualifiedName() const {
  std::string lib = Library();
  return FullName() + ", " + (lib.empty() ? std::string(kCoreLibrary) : lib);
}

// Decides how a field of this type is declared. Strings, primitives and arrays of either have
// compact forms without a class name; enums and game classes carry name and library; generic
// collections carry only their full name.
TypeInfo Type::MemberType(bool hasValue) const {
  switch (kind_) {
    case Kind::Primitive:
      if (primitive_ == PrimitiveType::String) return TypeInfo::Of(BinaryType::String);
      return TypeInfo::Primitive(primitive_);
    case Kind::Enum:
    case Kind::Class: return TypeInfo::Class(name_, std::string(kGameLibrary));
    case Kind::List:
    case Kind::Dictionary: return TypeInfo::SystemClass(FullName());
    case Kind::Array: {
      const Type& e = args_[0];
      if (e.kind_ == Kind::Primitive) {
        if (e.primitive_ == PrimitiveType::String) return TypeInfo::Of(BinaryType::StringArray);
        if (e.primitive_ == PrimitiveType::None) return TypeInfo::Of(BinaryType::ObjectArray);
        return TypeInfo::PrimitiveArray(e.primitive_);
      }
      // Other arrays depend on where the element lives: an array of a game class is declared with
      // the game library, while an array of List<T> has an empty library and becomes a system
      // class.
      std::string lib = Library();
      if (lib.empty()) return TypeInfo::SystemClass(FullName());
      return TypeInfo::Class(FullName(), lib);
    }
    case Kind::NullableDateTime: return TypeInfo::SystemClass(hasValue ? "System.DateTime" : NullableDateTimeName());
  }
  return {};
}

// Differs from MemberType for None, which becomes Object here. The fallback passes false, so an
// array of DateTime? is declared with the Nullable name whatever its elements hold.
TypeInfo Type::ElementType() const {
  if (kind_ == Kind::Primitive) {
    if (primitive_ == PrimitiveType::String) return TypeInfo::Of(BinaryType::String);
    if (primitive_ == PrimitiveType::None) return TypeInfo::Of(BinaryType::Object);
    return TypeInfo::Primitive(primitive_);
  }
  return MemberType(false);
}

// Doubles from 4 until n fits: 4 items give 4, 5 give 8 and 9 give 16. Zero or negative counts
// give 0, the capacity of a list that was never added to.
int32_t ListCapacityAfterAdds(int32_t n) {
  if (n <= 0) return 0;
  int64_t cap = 4;
  while (cap < n) cap *= 2;
  return static_cast<int32_t>(cap);
}

// Replays the growth: the table starts at 3 and is replaced by the next prime from twice its size
// only when the count exceeds it. For n = 8 it goes 3, then GetPrime(6) = 7, then GetPrime(14) =
// 17; for n = 3 it stays at 3.
int32_t DictionaryHashSizeAfterAdds(int32_t n) {
  if (n <= 0) return 0;
  int64_t size = GetPrime(0);
  while (n > size) size = GetPrime(2 * size);
  return static_cast<int32_t>(size);
}

Object* Builder::NewClass(std::string name) { return doc_.NewObject(std::move(name), std::string(kGameLibrary)); }

// Makes a new record on every call, so two members with the same enum value do not share an
// object.
Value Builder::Enum(const std::string& enumName, int32_t value) {
  Object* e = doc_.NewObject(enumName, std::string(kGameLibrary));
  e->valueType = true;
  e->Add("value__", TypeInfo::Primitive(PrimitiveType::Int32), Value(value));
  return Value(e);
}

// The map is keyed by the element's qualified name, so equal names share one array object. Callers
// must not add elements to the result, since every empty list of that element type points at it.
Object* Builder::EmptyArray(const Type& element) {
  std::string key = element.QualifiedName();
  auto it = emptyArrays_.find(key);
  if (it != emptyArrays_.end()) return it->second;
  Object* a = doc_.NewArray(element.ElementType(), 0);
  a->className = Type::Array(element).FullName();
  emptyArrays_[key] = a;
  return a;
}

// The comparer class follows the kind of key: primitives get the generic one, enums the enum one,
// and other kinds the object one. An Int32 key gives GenericEqualityComparer`1 around the
// qualified name of System.Int32. The record has no members, and the cached pointer is reused for
// later dictionaries with that key type.
Object* Builder::Comparer(const Type& key) {
  std::string q = key.QualifiedName();
  auto it = comparers_.find(q);
  if (it != comparers_.end()) return it->second;
  std::string kind = "ObjectEqualityComparer";
  if (key.kind() == Type::Kind::Enum)
    kind = "EnumEqualityComparer";
  else if (key.kind() == Type::Kind::Primitive)
    kind = "GenericEqualityComparer";
  Object* c = doc_.NewObject("System.Collections.Generic." + kind + "`1[[" + q + "]]");
  comparers_[q] = c;
  return c;
}

// With the defaults, 5 items give an _items array of 8 slots, _size 5 and _version 5. An explicit
// capacity below the item count is raised to the count.
Object* Builder::List(const Type& element, std::vector<Value> items, int32_t capacity, int32_t version) {
  // Taken before items is moved into the array below; _size and the default version depend on it
  // afterwards.
  const int32_t size = static_cast<int32_t>(items.size());
  if (capacity < 0) capacity = ListCapacityAfterAdds(size);
  if (capacity < size) capacity = size;
  if (version < 0) version = size;
  Object* list = doc_.NewObject(Type::List(element).FullName());
  Object* arr;
  if (capacity == 0) {
    arr = EmptyArray(element);
  } else {
    arr = Array(element, std::move(items));
    // The slots past _size hold default(T).
    arr->elements.reserve(static_cast<size_t>(capacity));
    // Enum slots need a record of their own holding 0 and primitives need a typed zero; the
    // remaining kinds are padded with an empty value, which reads as null.
    while (static_cast<int32_t>(arr->elements.size()) < capacity) {
      if (element.kind() == Type::Kind::Enum)
        arr->elements.push_back(Enum(element.name(), 0));
      else if (element.kind() == Type::Kind::Primitive)
        arr->elements.push_back(ZeroOf(element.primitive()));
      else
        arr->elements.emplace_back();
    }
    // Array() set the length to the item count, so it has to be raised to match the padded
    // elements.
    arr->lengths = {capacity};
  }
  list->Add("_items", Type::Array(element).MemberType(), Value(arr));
  list->Add("_size", TypeInfo::Primitive(PrimitiveType::Int32), Value(size));
  list->Add("_version", TypeInfo::Primitive(PrimitiveType::Int32), Value(version));
  return list;
}

// Writes the members in a fixed order: Version, Comparer, HashSize, then KeyValuePairs. The
// entries keep the order given; no hashing or duplicate check takes place here.
Object* Builder::Dictionary(const Type& key, const Type& value, std::vector<std::pair<Value, Value>> entries,
                            int32_t version, int32_t hashSize) {
  const int32_t count = static_cast<int32_t>(entries.size());
  if (version < 0) version = count;
  if (hashSize < 0) hashSize = DictionaryHashSizeAfterAdds(count);
  Object* dict = doc_.NewObject(Type::Dictionary(key, value).FullName());
  const std::string kvp = KeyValuePairName(key, value);
  dict->Add("Version", TypeInfo::Primitive(PrimitiveType::Int32), Value(version));
  Object* comparer = Comparer(key);
  dict->Add("Comparer", TypeInfo::SystemClass(comparer->className), Value(comparer));
  dict->Add("HashSize", TypeInfo::Primitive(PrimitiveType::Int32), Value(hashSize));
  // All three must be zero. A dictionary that was filled and then emptied has a non-zero version,
  // so it keeps the fourth member with a zero-length array.
  if (count == 0 && version == 0 && hashSize == 0) return dict;  // never had an entry: no buckets, no pairs
  Object* arr = doc_.NewArray(TypeInfo::SystemClass(kvp), entries.size());
  arr->className = kvp + "[]";
  for (size_t i = 0; i < entries.size(); ++i) {
    Object* pair = doc_.NewObject(kvp);
    // KeyValuePair is a struct in .NET, so each pair is marked as a value type, as enum records
    // are.
    pair->valueType = true;
    pair->Add("key", key.MemberType(!entries[i].first.IsNull()), std::move(entries[i].first));
    pair->Add("value", value.MemberType(!entries[i].second.IsNull()), std::move(entries[i].second));
    arr->elements[i] = Value(pair);
  }
  dict->Add("KeyValuePairs", TypeInfo::SystemClass(kvp + "[]"), Value(arr));
  return dict;
}

// The length is read before items is moved away. An empty vector gives a fresh array object here,
// not the shared one from EmptyArray.
Object* Builder::Array(const Type& element, std::vector<Value> items) {
  Object* arr = doc_.NewArray(element.ElementType(), 0);
  arr->className = Type::Array(element).FullName();
  arr->lengths = {static_cast<int32_t>(items.size())};
  arr->elements = std::move(items);
  return arr;
}

void Builder::Add(Object& obj, std::string name, const Type& type, Value value) {
  // Tested before the move, because the order in which call arguments are evaluated is unspecified
  // and a moved-from value could look null.
  bool hasValue = !value.IsNull();
  obj.Add(std::move(name), type.MemberType(hasValue), std::move(value));
}

// An absent date becomes a null value, and Add then declares the member with the Nullable name
// instead of System.DateTime.
void Builder::AddNullableDateTime(Object& obj, std::string name, std::optional<::DateTime> v) {
  Add(obj, std::move(name), Type::NullableDateTime(), v ? Value(*v) : Value());
}

void Builder::AddDecimal(Object& obj, std::string name, std::string text) {
  Add(obj, std::move(name), Type::Decimal(), Value(DecimalText{std::move(text)}));
}

// The same name goes into the declared member type and the enum record, which keeps the two in
// agreement.
void Builder::AddEnum(Object& obj, std::string name, const std::string& enumName, int32_t v) {
  Add(obj, std::move(name), Type::Enum(enumName), Enum(enumName, v));
}

// ---- reading ----

namespace {
std::string Where(std::string_view what) { return std::string(what); }
}  // namespace

// The 0 returned on a mismatch looks like a stored 0; only the entry in p tells them apart. The
// conversions below share this rule with their own zero values.
int32_t ToInt(const Value& v, Problems& p, std::string_view what) {
  if (const int32_t* i = v.As<int32_t>()) return *i;
  p.Add(Where(what) + ": expected an Int32");
  return 0;
}

bool ToBool(const Value& v, Problems& p, std::string_view what) {
  if (const bool* b = v.As<bool>()) return *b;
  p.Add(Where(what) + ": expected a Boolean");
  return false;
}

float ToFloat(const Value& v, Problems& p, std::string_view what) {
  if (const float* f = v.As<float>()) return *f;
  p.Add(Where(what) + ": expected a Single");
  return 0.0f;
}

::DateTime ToDateTime(const Value& v, Problems& p, std::string_view what) {
  if (const ::DateTime* d = v.As<::DateTime>()) return *d;
  p.Add(Where(what) + ": expected a DateTime");
  return ::DateTime{};
}

// Null is a valid answer and records no problem, so it is tested before the conversions.
std::optional<::DateTime> ToNullableDateTime(const Value& v, Problems& p, std::string_view what) {
  if (v.IsNull()) return std::nullopt;
  if (const ::DateTime* d = v.As<::DateTime>()) return *d;
  // A boxed DateTime? may also arrive as a System.DateTime class record from other writers.
  if (const Object* o = v.AsObject(); o && o->className == "System.DateTime") {
    // If dateData is absent or is not a UInt64, control falls through to the problem below.
    if (const Value* raw = o->Get("dateData"))
      if (const uint64_t* u = raw->As<uint64_t>()) return ::DateTime::FromBinaryRaw(*u);
  }
  p.Add(Where(what) + ": expected a DateTime or null");
  return std::nullopt;
}

std::string ToDecimal(const Value& v, Problems& p, std::string_view what) {
  if (const DecimalText* d = v.As<DecimalText>()) return d->text;
  p.Add(Where(what) + ": expected a Decimal");
  return "0";
}

// Accepts a bare Int32 or a record whose value__ is an Int32, which is the shape Builder::Enum
// creates.
int32_t ToEnum(const Value& v, Problems& p, std::string_view what) {
  if (const int32_t* i = v.As<int32_t>()) return *i;
  if (const Object* o = v.AsObject(); o && !o->isArray) {
    if (const Value* inner = o->Get("value__")) {
      if (const int32_t* i = inner->As<int32_t>()) return *i;
    }
  }
  p.Add(Where(what) + ": expected an enum value");
  return 0;
}

const Object* ToObject(const Value& v, Problems& p, std::string_view what) {
  if (v.IsNull()) return nullptr;
  if (const Object* o = v.AsObject()) return o;
  p.Add(Where(what) + ": expected an object");
  return nullptr;
}

// A null object or an array is reported once here and leaves obj_ null, so later getters return
// zero values without adding further messages.
Fields::Fields(const nrbf::Object* obj, Problems& p, std::string_view what) : obj_(obj), p_(p), what_(what) {
  if (!obj_)
    p_.Add(what_ + ": missing object");
  else if (obj_->isArray) {
    p_.Add(what_ + ": expected a class, found an array");
    obj_ = nullptr;
  }
}

// Gives nullptr for a missing object and for a missing member alike, and neither is reported here.
// A member that is present with the wrong type is reported by the conversion under its path, such
// as "what.name: expected an Int32".
const Value* Fields::Get(std::string_view name) { return obj_ ? obj_->Get(name) : nullptr; }

int32_t Fields::Int(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToInt(*v, p_, what_ + "." + std::string(name)) : 0;
}
bool Fields::Bool(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToBool(*v, p_, what_ + "." + std::string(name)) : false;
}
float Fields::Float(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToFloat(*v, p_, what_ + "." + std::string(name)) : 0.0f;
}
::DateTime Fields::DateTime(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToDateTime(*v, p_, what_ + "." + std::string(name)) : ::DateTime{};
}
std::optional<::DateTime> Fields::NullableDateTime(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToNullableDateTime(*v, p_, what_ + "." + std::string(name)) : std::nullopt;
}
std::string Fields::Decimal(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToDecimal(*v, p_, what_ + "." + std::string(name)) : "0";
}
int32_t Fields::Enum(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToEnum(*v, p_, what_ + "." + std::string(name)) : 0;
}
// nullptr can mean a missing member, a stored null or a value that is not an object; only the last
// adds a problem.
const nrbf::Object* Fields::Ref(std::string_view name) {
  const Value* v = Get(name);
  return v ? ToObject(*v, p_, what_ + "." + std::string(name)) : nullptr;
}

// A null array gives no items and no problem. The result is a copy of the element vector, so
// callers can trim it without touching the document.
std::vector<Value> ArrayItems(const Object* array, Problems& p, std::string_view what) {
  if (!array) return {};
  if (!array->isArray || array->lengths.size() != 1) {
    p.Add(Where(what) + ": expected a single-dimension array");
    return {};
  }
  return array->elements;
}

std::vector<Value> ListItems(const Object* list, Problems& p, std::string_view what) {
  if (!list) return {};
  Fields f(list, p, what);
  const Object* items = f.Ref("_items");
  int32_t size = f.Int("_size");
  // Looks at the whole collector, so a problem recorded earlier for another part of the document
  // also makes this list come back empty.
  if (!p.ok()) return {};
  std::vector<Value> all = ArrayItems(items, p, std::string(what) + "._items");
  // The negative test comes first because the cast would turn -1 into a huge size. Without the
  // upper test, the resize below would grow the vector with invented null items.
  if (size < 0 || static_cast<size_t>(size) > all.size()) {
    p.Add(Where(what) + ": _size outside _items");
    return {};
  }
  // Drops the spare capacity: _size 5 over 8 slots leaves the first 5.
  all.resize(static_cast<size_t>(size));
  return all;
}

std::vector<std::pair<Value, Value>> DictionaryEntries(const Object* dict, Problems& p, std::string_view what) {
  std::vector<std::pair<Value, Value>> out;
  if (!dict) return out;
  Fields f(dict, p, what);
  // When the member is absent, Ref gives nullptr and ArrayItems gives no items, so an empty
  // dictionary needs no special case.
  const Object* pairs = f.Ref("KeyValuePairs");
  for (const Value& e : ArrayItems(pairs, p, std::string(what) + ".KeyValuePairs")) {
    const Object* kv = ToObject(e, p, what);
    // ToObject accepts a null element silently, so it is caught here. One bad pair discards the
    // pairs already collected.
    if (!kv || !kv->Get("key") || !kv->Get("value")) {
      p.Add(Where(what) + ": malformed key/value pair");
      return {};
    }
    out.emplace_back(*kv->Get("key"), *kv->Get("value"));
  }
  return out;
}

}  // namespace nrbf::dotnet

#pragma once
// The .NET shapes our records are made of (List<T>, Dictionary<K,V>, enums, DateTime?, decimal,
// user classes of the game assembly), built and read on top of the NRBF document model so that
// the record mapping handles one field per line and never spells a wire detail itself.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "player/NrbfDocument.h"

namespace nrbf::dotnet {

// The library every game class lives in, and the core library of generic type arguments.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A .NET type as a record field declares it.
class Type {
 public:
  enum class Kind { Primitive, Enum, Class, List, Dictionary, Array, NullableDateTime };

  static Type Primitive(PrimitiveType p);
  static Type Int32() { return Primitive(PrimitiveType::Int32); }
  static Type Bool() { return Primitive(PrimitiveType::Boolean); }
  static Type Single() { return Primitive(PrimitiveType::Single); }
  static Type DateTime() { return Primitive(PrimitiveType::DateTime); }
  static Type Decimal() { return Primitive(PrimitiveType::Decimal); }
  static Type Enum(std::string name);   // enum of the game library ("Pyramid_Level")
  static Type Class(std::string name);  // class of the game library ("Ulimf", "UserData+PlayerStat")
  static Type List(Type element);
  static Type Dictionary(Type key, Type value);
  static Type Array(Type element);
  static Type NullableDateTime();

  Kind kind() const { return kind_; }
  PrimitiveType primitive() const { return primitive_; }
  const std::string& name() const { return name_; }
  const std::vector<Type>& args() const { return args_; }
  bool IsValueType() const;  // primitives, enums, DateTime?: never referenced

  // Type.FullName as the stream names classes:
  // "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]]".
  std::string FullName() const;
  // Library of the type itself; empty for mscorlib types (List, Dictionary, arrays of them).
  std::string Library() const;
  // "FullName, library" as generic arguments carry it.
  std::string QualifiedName() const;
  // The member type info the formatter writes for a field of this type. For DateTime? the
  // formatter names the runtime type of the first instance's value, so it depends on hasValue.
  TypeInfo MemberType(bool hasValue = true) const;
  // Element type info of an array of this type.
  TypeInfo ElementType() const;

  bool operator==(const Type&) const = default;

 private:
  Kind kind_ = Kind::Primitive;
  PrimitiveType primitive_ = PrimitiveType::None;
  std::string name_;
  std::vector<Type> args_;
};

// Capacity of a List<T> after n Add calls from new List<T>(): 0, 4, 8, 16, ...
int32_t ListCapacityAfterAdds(int32_t n);
// Bucket count of a Dictionary<K,V> after n Add calls from new Dictionary<K,V>(): 0, 3, 7, 17, 37, ...
int32_t DictionaryHashSizeAfterAdds(int32_t n);

// Builds objects into one document. Keeps the per-document singletons .NET shares: one
// EqualityComparer per key type and one empty T[] per element type.
class Builder {
 public:
  explicit Builder(Document& doc) : doc_(doc) {}
  Document& doc() { return doc_; }

  // A new instance of a class of the game library.
  Object* NewClass(std::string name);
  // An enum value: inline record with the single member value__.
  Value Enum(const std::string& enumName, int32_t value);
  // List<T>. capacity -1: as after items.size() Adds; version -1: items.size().
  // A list built from a collection (new List<T>(array)) has capacity = size and version 0.
  Object* List(const Type& element, std::vector<Value> items, int32_t capacity = -1, int32_t version = -1);
  // Dictionary<K,V> in enumeration order. version -1: entries.size(); hashSize -1: as after
  // entries.size() Adds. A dictionary with version 0 and no entries has the 3-member shape.
  Object* Dictionary(const Type& key, const Type& value, std::vector<std::pair<Value, Value>> entries,
                     int32_t version = -1, int32_t hashSize = -1);
  // T[] with exactly these elements (null elements allowed for reference types).
  Object* Array(const Type& element, std::vector<Value> items);

  // Member adders: one line per field.
  void Add(Object& obj, std::string name, const Type& type, Value value);
  void AddInt(Object& obj, std::string name, int32_t v) { Add(obj, std::move(name), Type::Int32(), Value(v)); }
  void AddBool(Object& obj, std::string name, bool v) { Add(obj, std::move(name), Type::Bool(), Value(v)); }
  void AddFloat(Object& obj, std::string name, float v) { Add(obj, std::move(name), Type::Single(), Value(v)); }
  void AddDateTime(Object& obj, std::string name, ::DateTime v) {
    Add(obj, std::move(name), Type::DateTime(), Value(v));
  }
  void AddNullableDateTime(Object& obj, std::string name, std::optional<::DateTime> v);
  // Decimal as its invariant text ("1.50"); written exactly as given.
  void AddDecimal(Object& obj, std::string name, std::string text);
  void AddEnum(Object& obj, std::string name, const std::string& enumName, int32_t v);
  // A reference member (class, List, Dictionary, array); nullptr writes a null.
  void AddObject(Object& obj, std::string name, const Type& type, Object* v) {
    Add(obj, std::move(name), type, Value(v));
  }

 private:
  Object* EmptyArray(const Type& element);
  Object* Comparer(const Type& key);

  Document& doc_;
  std::map<std::string, Object*> emptyArrays_;
  std::map<std::string, Object*> comparers_;
};

// Collects the first problem met while reading a document into record classes.
class Problems {
 public:
  void Add(std::string message) {
    if (first_.empty()) first_ = std::move(message);
  }
  bool ok() const { return first_.empty(); }
  const std::string& first() const { return first_; }

 private:
  std::string first_;
};

// Value conversions; a value of the wrong kind records a problem and gives the zero value.
int32_t ToInt(const Value& v, Problems& p, std::string_view what);
bool ToBool(const Value& v, Problems& p, std::string_view what);
float ToFloat(const Value& v, Problems& p, std::string_view what);
::DateTime ToDateTime(const Value& v, Problems& p, std::string_view what);
std::optional<::DateTime> ToNullableDateTime(const Value& v, Problems& p, std::string_view what);
std::string ToDecimal(const Value& v, Problems& p, std::string_view what);   // invariant text
int32_t ToEnum(const Value& v, Problems& p, std::string_view what);          // enum record or plain int
const Object* ToObject(const Value& v, Problems& p, std::string_view what);  // nullptr for null

// Reads the members of one class instance by name. A member the stream does not have (an older
// record) reads as its zero value: 0, false, tick 0, absent, "0", nullptr.
class Fields {
 public:
  Fields(const Object* obj, Problems& p, std::string_view what);
  bool Has(std::string_view name) const { return obj_ && obj_->Find(name); }
  int32_t Int(std::string_view name);
  bool Bool(std::string_view name);
  float Float(std::string_view name);
  ::DateTime DateTime(std::string_view name);
  std::optional<::DateTime> NullableDateTime(std::string_view name);
  std::string Decimal(std::string_view name);
  int32_t Enum(std::string_view name);
  const nrbf::Object* Ref(std::string_view name);

 private:
  const Value* Get(std::string_view name);
  const nrbf::Object* obj_;
  Problems& p_;
  std::string what_;
};

// The first _size items of a List<T>; null list -> empty with ok = true (use IsNull to tell).
std::vector<Value> ListItems(const Object* list, Problems& p, std::string_view what);
// Dictionary entries in stream order (3-member shape -> none).
std::vector<std::pair<Value, Value>> DictionaryEntries(const Object* dict, Problems& p, std::string_view what);
// Elements of a single-dimension array.
std::vector<Value> ArrayItems(const Object* array, Problems& p, std::string_view what);

}  // namespace nrbf::dotnet

#pragma once
// In-memory form of a .NET binary-formatter stream (MS-NRBF): a graph of objects with named,
// typed members. The stored player record is such a stream; this model sits between the bytes
// and the record classes, so the record mapping never touches the wire format.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/DateTime.h"

namespace nrbf {

// PrimitiveTypeEnumeration of the format.
enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// BinaryTypeEnumeration: how a member (or array element) is typed in the class metadata.
enum class BinaryType : uint8_t {
  Primitive = 0,       // value inline, raw
  String = 1,          // a string record, a reference or null
  Object = 2,          // any record (System.Object slot)
  SystemClass = 3,     // mscorlib class: className only
  Class = 4,           // class of another library: className + library
  ObjectArray = 5,     // object[]
  StringArray = 6,     // string[]
  PrimitiveArray = 7,  // primitive[]: primitive names the element type
};

struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::string library;                            // Class only: the library (assembly) name

  static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeInfo PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static TypeInfo SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
  }
  static TypeInfo Class(std::string name, std::string lib) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(lib)};
  }
  static TypeInfo Of(BinaryType t) { return {t, PrimitiveType::None, {}, {}}; }
  bool operator==(const TypeInfo&) const = default;
};

class Object;

// A char is written as UTF-8 of one UTF-16 unit.
struct Char {
  char16_t unit = 0;
  bool operator==(const Char&) const = default;
};
// Decimals travel as their invariant text ("1.50", "-0.25"), kept exactly as stored.
struct DecimalText {
  std::string text;
  bool operator==(const DecimalText&) const = default;
};

// One member value or array element.
class Value {
 public:
  using Data = std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                            uint64_t, float, double, Char, DecimalText, ::DateTime, ::TimeSpan, std::string, Object*>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(int8_t v) : data_(v) {}
  Value(uint8_t v) : data_(v) {}
  Value(int16_t v) : data_(v) {}
  Value(uint16_t v) : data_(v) {}
  Value(int32_t v) : data_(v) {}
  Value(uint32_t v) : data_(v) {}
  Value(int64_t v) : data_(v) {}
  Value(uint64_t v) : data_(v) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(Char v) : data_(v) {}
  Value(DecimalText v) : data_(std::move(v)) {}
  Value(::DateTime v) : data_(v) {}
  Value(::TimeSpan v) : data_(v) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(Object* v) : data_(v) {}  // nullptr is a null value as well

  bool IsNull() const { return std::holds_alternative<std::monostate>(data_) || (IsObject() && !AsObject()); }
  bool IsObject() const { return std::holds_alternative<Object*>(data_); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(data_);
  }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&data_);
  }
  Object* AsObject() const { return IsObject() ? std::get<Object*>(data_) : nullptr; }
  const Data& data() const { return data_; }
  Data& data() { return data_; }
  // The primitive type of a primitive value; None for null, strings and objects.
  PrimitiveType Primitive() const;
  bool operator==(const Value&) const = default;  // objects compare by identity

 private:
  Data data_;
};

// default(T) of a primitive type; a null value for None, Null and String.
Value ZeroOf(PrimitiveType p);

struct Member {
  std::string name;
  TypeInfo type;  // as the class metadata declares it; the first instance of a class decides it
  Value value;
};

// BinaryArrayTypeEnumeration.
enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// A class instance or an array. Objects are owned by their Document; values point at them, and
// one object may be pointed at from several places (written once, referenced by id).
class Object {
 public:
  int32_t id = 0;          // id in the stream it was read from; 0 for built objects (the writer numbers)
  std::string className;   // Type.FullName: "UserData+PlayerStat", "System.Collections.Generic.List`1[[...]]"
  std::string library;     // assembly name; empty for mscorlib (System records)
  bool valueType = false;  // written inline where used (enums, KeyValuePair); never referenced
  std::vector<Member> members;

  bool isArray = false;
  ArrayShape shape = ArrayShape::Single;
  TypeInfo elementType;              // Primitive: raw elements; otherwise each element is a record
  std::vector<int32_t> lengths;      // one per rank
  std::vector<int32_t> lowerBounds;  // only for the *Offset shapes
  std::vector<Value> elements;       // row-major, product of lengths

  bool IsSystem() const { return library.empty(); }
  const Member* Find(std::string_view name) const;
  Member* Find(std::string_view name);
  // Member value by name; nullptr when the class has no such member (an older record).
  const Value* Get(std::string_view name) const;
  Member& Add(std::string name, TypeInfo type, Value value);
};

// An object graph with one root. Owns every object in it.
class Document {
 public:
  Document() = default;
  Document(Document&&) noexcept = default;
  Document& operator=(Document&&) noexcept = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Object* root = nullptr;

  // A class instance; library empty = mscorlib.
  Object* NewObject(std::string className, std::string library = {});
  // A single-dimension array of n null (or zero, for primitive element types) elements.
  Object* NewArray(TypeInfo elementType, size_t n);
  // The object read with this id (negative ids are inline value-type records); nullptr if none.
  const Object* FindById(int32_t id) const;
  const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
  Object* Adopt(std::unique_ptr<Object> obj);

 private:
  std::vector<std::unique_ptr<Object>> objects_;
};

struct Error {
  std::string message;
  size_t offset = 0;  // byte offset in the input where reading stopped (0 for write errors)
};

// Value or error, never an exception across this API.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  T* operator->() { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

struct ReadLimits {
  size_t maxBytes = 4 * 1024 * 1024;
  size_t maxObjects = 100'000;   // class and array records, inline ones included
  size_t maxValues = 1'000'000;  // members + array elements over the whole stream
  size_t maxStringBytes = 1024 * 1024;
  size_t maxTotalStringBytes = 16 * 1024 * 1024;  // strings as materialised, references included
  size_t maxMembers = 10'000;                     // per class
  int maxDepth = 64;                              // nesting of inline records
  bool allowCycles = false;  // reference cycles never occur in our records; refusing them keeps walkers simple
};

// Parses a whole stream (header to MessageEnd). Forward references are resolved at the end.
Result<Document> Read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});

// Writes the graph from doc.root as the .NET formatter does: breadth-first, ids from one counter,
// class metadata written once per class name and reused through ClassWithId.
Result<std::vector<uint8_t>> Write(const Document& doc);

}  // namespace nrbf

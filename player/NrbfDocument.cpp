/*
 * Builds and searches the object graph that stands between the stored bytes and the record
 * classes. Every object enters a Document through Adopt, which takes ownership and returns a plain
 * pointer; values and root use such pointers to link the graph, so they are valid only while the
 * Document lives. Lookups are linear scans that answer nullptr when nothing matches.
 */
#include "player/NrbfDocument.h"

namespace nrbf {

PrimitiveType Value::Primitive() const {
  struct V {
    PrimitiveType operator()(std::monostate) const { return PrimitiveType::None; }
    PrimitiveType operator()(bool) const { return PrimitiveType::Boolean; }
    PrimitiveType operator()(int8_t) const { return PrimitiveType::SByte; }
    PrimitiveType operator()(uint8_t) const { return PrimitiveType::Byte; }
    PrimitiveType operator()(int16_t) const { return PrimitiveType::Int16; }
    PrimitiveType operator()(uint16_t) const { return PrimitiveType::UInt16; }
    PrimitiveType operator()(int32_t) const { return PrimitiveType::Int32; }
    PrimitiveType operator()(uint32_t) const { return PrimitiveType::UInt32; }
    PrimitiveType operator()(int64_t) const { return PrimitiveType::Int64; }
    PrimitiveType operator()(uint64_t) const { return PrimitiveType::UInt64; }
    PrimitiveType operator()(float) const { return PrimitiveType::Single; }
    PrimitiveType operator()(double) const { return PrimitiveType::Double; }
    PrimitiveType operator()(Char) const { return PrimitiveType::Char; }
    PrimitiveType operator()(const DecimalText&) const { return PrimitiveType::Decimal; }
    PrimitiveType operator()(::DateTime) const { return PrimitiveType::DateTime; }
    PrimitiveType operator()(::TimeSpan) const { return PrimitiveType::TimeSpan; }
    PrimitiveType operator()(const std::string&) const { return PrimitiveType::None; }
    // Needs its own overload: a pointer would otherwise convert to bool and be reported as
    // Boolean.
    PrimitiveType operator()(Object*) const { return PrimitiveType::None; }
  };
  return std::visit(V{}, data_);
}

// The Value built here must hold the exact C++ type, since Primitive() derives the type back from
// it: Int16 needs int16_t{0}, as a plain 0 would come back as Int32.
Value ZeroOf(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return Value(false);
    case PrimitiveType::Byte: return Value(uint8_t{0});
    case PrimitiveType::SByte: return Value(int8_t{0});
    case PrimitiveType::Char: return Value(Char{});
    // Decimals are kept as text, so their zero is "0" and not an empty string.
    case PrimitiveType::Decimal: return Value(DecimalText{"0"});
    case PrimitiveType::Double: return Value(0.0);
    case PrimitiveType::Single: return Value(0.0f);
    case PrimitiveType::Int16: return Value(int16_t{0});
    case PrimitiveType::UInt16: return Value(uint16_t{0});
    case PrimitiveType::Int32: return Value(int32_t{0});
    case PrimitiveType::UInt32: return Value(uint32_t{0});
    case PrimitiveType::Int64: return Value(int64_t{0});
    case PrimitiveType::UInt64: return Value(uint64_t{0});
    case PrimitiveType::TimeSpan: return Value(::TimeSpan{});
    case PrimitiveType::DateTime: return Value(::DateTime{});
    default: return Value();
  }
}

// Names match exactly, including case, and with duplicates the first one added wins.
const Member* Object::Find(std::string_view name) const {
  for (const Member& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

Member* Object::Find(std::string_view name) {
  for (Member& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

const Value* Object::Get(std::string_view name) const {
  const Member* m = Find(name);
  return m ? &m->value : nullptr;
}

// Does not look for an existing member of that name. The returned reference, like any pointer from
// Find, may dangle after the next Add, because the vector can reallocate.
Member& Object::Add(std::string name, TypeInfo type, Value value) {
  members.push_back(Member{std::move(name), std::move(type), std::move(value)});
  return members.back();
}

// The vector owns each object through its own unique_ptr, so the returned address stays the same
// when the vector grows.
Object* Document::Adopt(std::unique_ptr<Object> obj) {
  objects_.push_back(std::move(obj));
  return objects_.back().get();
}

Object* Document::NewObject(std::string className, std::string library) {
  auto obj = std::make_unique<Object>();
  obj->className = std::move(className);
  obj->library = std::move(library);
  return Adopt(std::move(obj));
}

Object* Document::NewArray(TypeInfo elementType, size_t n) {
  auto obj = std::make_unique<Object>();
  obj->isArray = true;
  // The format stores lengths as 32-bit signed numbers, so n must fit into int32_t.
  obj->lengths.push_back(static_cast<int32_t>(n));
  if (elementType.binaryType == BinaryType::Primitive) {
    // Elements of a primitive array have no null form, so they start as typed zeros: three Int32
    // elements become three int32_t 0 values. Other element types start as null.
    obj->elements.assign(n, ZeroOf(elementType.primitive));
  } else {
    obj->elements.resize(n);
  }
  // Moved only now, because the branch above still reads elementType.
  obj->elementType = std::move(elementType);
  return Adopt(std::move(obj));
}

const Object* Document::FindById(int32_t id) const {
  // Built objects all carry id 0, so 0 is excluded; otherwise it would return whichever of them
  // came first.
  for (const auto& o : objects_)
    if (o->id == id && id != 0) return o.get();
  return nullptr;
}

}  // namespace nrbf

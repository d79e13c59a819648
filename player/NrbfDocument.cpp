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
    PrimitiveType operator()(Object*) const { return PrimitiveType::None; }
  };
  return std::visit(V{}, data_);
}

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

Member& Object::Add(std::string name, TypeInfo type, Value value) {
  members.push_back(Member{std::move(name), std::move(type), std::move(value)});
  return members.back();
}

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
  obj->lengths.push_back(static_cast<int32_t>(n));
  if (elementType.binaryType == BinaryType::Primitive) {
    Value zero;
    switch (elementType.primitive) {
      case PrimitiveType::Boolean: zero = Value(false); break;
      case PrimitiveType::Byte: zero = Value(uint8_t{0}); break;
      case PrimitiveType::SByte: zero = Value(int8_t{0}); break;
      case PrimitiveType::Char: zero = Value(Char{}); break;
      case PrimitiveType::Decimal: zero = Value(DecimalText{"0"}); break;
      case PrimitiveType::Double: zero = Value(0.0); break;
      case PrimitiveType::Single: zero = Value(0.0f); break;
      case PrimitiveType::Int16: zero = Value(int16_t{0}); break;
      case PrimitiveType::UInt16: zero = Value(uint16_t{0}); break;
      case PrimitiveType::Int32: zero = Value(int32_t{0}); break;
      case PrimitiveType::UInt32: zero = Value(uint32_t{0}); break;
      case PrimitiveType::Int64: zero = Value(int64_t{0}); break;
      case PrimitiveType::UInt64: zero = Value(uint64_t{0}); break;
      case PrimitiveType::TimeSpan: zero = Value(::TimeSpan{}); break;
      case PrimitiveType::DateTime: zero = Value(::DateTime{}); break;
      default: break;
    }
    obj->elements.assign(n, zero);
  } else {
    obj->elements.resize(n);
  }
  obj->elementType = std::move(elementType);
  return Adopt(std::move(obj));
}

const Object* Document::FindById(int32_t id) const {
  for (const auto& o : objects_)
    if (o->id == id && id != 0) return o.get();
  return nullptr;
}

}  // namespace nrbf

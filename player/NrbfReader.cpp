// Stream -> document. The input is untrusted (a stored text or a cloud copy): every length and
// count is checked against the bytes left and the limits before anything is allocated, and
// references are only resolved once the whole stream has been read.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/Decimal.h"
#include "player/NrbfDocument.h"
#include "player/NrbfFormat.h"

namespace nrbf {

namespace {

// Layout of one class, shared by all instances that refer to it. memberNames and types have the
// same length and are indexed together.
struct ClassMeta {
  std::string name;
  std::string library;
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> types;
};

// Single-use parser. Run reads the header and the top-level records; RecordValue dispatches each
// record to ClassRecord or ArrayRecord, which recurse into it for nested values. References are
// queued in fixups_ and filled in by Resolve once all ids are known. Methods return false after
// Fail, and callers pass that straight up.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, const ReadLimits& limits) : in_(bytes), limits_(limits) {}

  Result<Document> Run();

 private:
  // Keeps the first message and the position where it arose; later calls change nothing. It
  // returns false so that a check can fail and return in one statement.
  bool Fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
      errorAt_ = pos_;
    }
    return false;
  }
  size_t Left() const { return in_.size() - pos_; }
  // Compares with the bytes left instead of adding n to pos_, so a huge n cannot wrap around. pos_
  // never passes the end because each read is preceded by this check.
  bool Need(size_t n) { return n <= Left() ? true : Fail("unexpected end of data"); }

  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = in_[pos_++];
    return true;
  }
  // Assembles the bytes as little-endian whatever the host order: 01 02 00 00 becomes 0x0201, or
  // 513. The result is copied bit for bit through an unsigned integer of the same size, so the
  // same code serves signed integers, float and double.
  template <class T>
  bool Raw(T& v) {
    if (!Need(sizeof(T))) return false;
    uint8_t b[sizeof(T)];
    std::memcpy(b, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= uint64_t{b[i]} << (8 * i);
    if constexpr (sizeof(T) == 1) {
      uint8_t x = static_cast<uint8_t>(u);
      std::memcpy(&v, &x, 1);
    } else if constexpr (sizeof(T) == 2) {
      uint16_t x = static_cast<uint16_t>(u);
      std::memcpy(&v, &x, 2);
    } else if constexpr (sizeof(T) == 4) {
      uint32_t x = static_cast<uint32_t>(u);
      std::memcpy(&v, &x, 4);
    } else {
      std::memcpy(&v, &u, 8);
    }
    return true;
  }
  bool I32(int32_t& v) { return Raw(v); }
  // Rejects negatives here because callers cast the result to unsigned types, where -1 would
  // become an enormous count.
  bool Count(int32_t& v, const char* what) {
    if (!I32(v)) return false;
    if (v < 0) return Fail(std::string("negative ") + what);
    return true;
  }
  bool String(std::string& s);
  bool Primitive(uint8_t type, Value& out);
  bool AdditionalInfo(TypeInfo& t);
  bool Library(int32_t id, std::string& name);
  bool ReadLibraryRecord();
  bool NewObject(int32_t id, std::unique_ptr<Object> obj, Object*& placed);
  // Adds to a running total for the whole stream, not for one record. It is called before the
  // members or elements are allocated.
  bool Values(size_t n) {
    values_ += n;
    return values_ <= limits_.maxValues ? true : Fail("too many values");
  }

  // A record that stands for a value: member slot, array element, or top level.
  // nullRun is non-null only for array elements (where null runs are allowed).
  bool RecordValue(Value& out, int depth, int32_t* nullRun, bool topLevel);
  bool ClassRecord(uint8_t kind, Value& out, int depth, bool inlineRecord);
  bool ArrayRecord(uint8_t kind, Value& out, int depth, bool inlineRecord);
  bool Elements(Object& arr, int depth);
  bool MemberValue(const TypeInfo& type, Value& out, int depth);
  bool Resolve();
  bool CheckCycles();

  std::span<const uint8_t> in_;
  // Held by reference, so the caller's limits must outlive the reader.
  const ReadLimits& limits_;
  size_t pos_ = 0;
  std::string error_;
  size_t errorAt_ = 0;

  Document doc_;
  // Objects and strings share one id space, so a new id is checked against both maps. The pointers
  // here do not own anything; doc_ does.
  std::unordered_map<int32_t, Object*> objects_;
  std::unordered_map<int32_t, std::string> strings_;
  // Keyed by the id of the object whose record spelled out the layout; ClassWithId records name
  // that id.
  std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metas_;
  std::unordered_map<int32_t, std::string> libraries_;
  // Addresses of slots still waiting for a referenced object. Anything that holds such a slot must
  // not be resized or moved until Resolve has run.
  std::vector<std::pair<Value*, int32_t>> fixups_;
  size_t objectCount_ = 0;
  size_t values_ = 0;
  // Counts only the copies made for string references in Resolve, not strings read directly.
  size_t stringBytes_ = 0;
};

bool Reader::String(std::string& s) {
  // 7-bit encoded length, at most 5 bytes.
  uint32_t len = 0;
  // Each byte gives 7 bits, lowest first, and its top bit says that another follows: AC 02 is 44 +
  // (2 << 7) = 300.
  for (int i = 0;; ++i) {
    uint8_t b;
    if (!U8(b)) return false;
    // The fifth byte may add only 3 bits, for 31 in total. The mask also covers the continuation
    // bit, so the loop ends here at the latest.
    if (i == 4 && (b & 0xF8)) return Fail("bad string length");
    len |= uint32_t{b & 0x7Fu} << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (len > limits_.maxStringBytes) return Fail("string too long");
  if (!Need(len)) return false;
  s.assign(reinterpret_cast<const char*>(in_.data() + pos_), len);
  pos_ += len;
  return true;
}

// Reads a raw value with no record header. A type without a case, such as String, fails; strings
// arrive as records of their own.
bool Reader::Primitive(uint8_t type, Value& out) {
  switch (static_cast<PrimitiveType>(type)) {
    case PrimitiveType::Boolean: {
      uint8_t b;
      if (!U8(b)) return false;
      out = Value(b != 0);
      return true;
    }
    case PrimitiveType::Byte: {
      uint8_t b;
      if (!U8(b)) return false;
      out = Value(b);
      return true;
    }
    case PrimitiveType::SByte: {
      int8_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::Char: {
      // One UTF-8 sequence giving one UTF-16 unit.
      uint8_t b0;
      if (!U8(b0)) return false;
      uint32_t cp = 0;
      int more = 0;
      // Lead bytes for one, two or three bytes are accepted, and a four-byte lead fails because it
      // would need two UTF-16 units. C3 A9 gives (3 << 6) | 0x29 = 0xE9; three bytes carry at most
      // 16 bits, so the cast below loses nothing.
      if (b0 < 0x80)
        cp = b0;
      else if ((b0 & 0xE0) == 0xC0)
        cp = b0 & 0x1F, more = 1;
      else if ((b0 & 0xF0) == 0xE0)
        cp = b0 & 0x0F, more = 2;
      else
        return Fail("bad char");
      for (int i = 0; i < more; ++i) {
        uint8_t b;
        if (!U8(b)) return false;
        if ((b & 0xC0) != 0x80) return Fail("bad char");
        cp = (cp << 6) | (b & 0x3F);
      }
      out = Value(Char{static_cast<char16_t>(cp)});
      return true;
    }
    case PrimitiveType::Decimal: {
      std::string s;
      if (!String(s)) return false;
      // .NET parses the text when it reads the stream and fails on what it cannot parse, so
      // do the same here; the text itself is kept as it was stored.
      if (s.size() > 128 || !::Decimal::TryParse(s)) return Fail("bad decimal text");
      out = Value(DecimalText{std::move(s)});
      return true;
    }
    case PrimitiveType::Double: {
      double v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::Int16: {
      int16_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::Int32: {
      int32_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::Int64: {
      int64_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::Single: {
      float v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::TimeSpan: {
      int64_t v;
      if (!Raw(v)) return false;
      out = Value(::TimeSpan(v));
      return true;
    }
    case PrimitiveType::DateTime: {
      uint64_t v;
      if (!Raw(v)) return false;
      out = Value(::DateTime::FromBinaryRaw(v));
      return true;
    }
    case PrimitiveType::UInt16: {
      uint16_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::UInt32: {
      uint32_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    case PrimitiveType::UInt64: {
      uint64_t v;
      if (!Raw(v)) return false;
      out = Value(v);
      return true;
    }
    default: return Fail("bad primitive type " + std::to_string(type));
  }
}

// Libraries are looked up while reading, so a library record has to come before the first class or
// type that uses its id.
bool Reader::Library(int32_t id, std::string& name) {
  auto it = libraries_.find(id);
  if (it == libraries_.end()) return Fail("unknown library id " + std::to_string(id));
  name = it->second;
  return true;
}

bool Reader::ReadLibraryRecord() {
  int32_t id;
  std::string name;
  if (!I32(id) || !String(name)) return false;
  if (libraries_.count(id)) return Fail("duplicate library id " + std::to_string(id));
  if (libraries_.size() >= 1000) return Fail("too many libraries");
  libraries_[id] = std::move(name);
  return true;
}

// Expects binaryType to be set already and reads only what that kind adds: a primitive code, a
// class name, or a class name with a library id. The remaining kinds add no bytes.
bool Reader::AdditionalInfo(TypeInfo& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: {
      uint8_t p;
      if (!U8(p)) return false;
      if (!IsWirePrimitive(p)) return Fail("bad primitive type " + std::to_string(p));
      t.primitive = static_cast<PrimitiveType>(p);
      return true;
    }
    case BinaryType::SystemClass: return String(t.className);
    case BinaryType::Class: {
      int32_t lib;
      // The && chain fixes the order of the reads: name, then id, then the lookup.
      return String(t.className) && I32(lib) && Library(lib, t.library);
    }
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray: return true;
  }
  return Fail("bad binary type");
}

// Registers the object before its contents are read, so a nested record that reuses the id is
// caught as a duplicate. Ownership passes to doc_, and placed is the pointer to fill in.
bool Reader::NewObject(int32_t id, std::unique_ptr<Object> obj, Object*& placed) {
  if (id == 0) return Fail("object id 0");
  if (objects_.count(id) || strings_.count(id)) return Fail("duplicate object id " + std::to_string(id));
  if (++objectCount_ > limits_.maxObjects) return Fail("too many objects");
  obj->id = id;
  placed = doc_.Adopt(std::move(obj));
  objects_[id] = placed;
  return true;
}

// Primitive members are stored raw, and the others as full records. The null nullRun makes a null
// run fail in a member slot.
bool Reader::MemberValue(const TypeInfo& type, Value& out, int depth) {
  if (type.binaryType == BinaryType::Primitive) return Primitive(static_cast<uint8_t>(type.primitive), out);
  return RecordValue(out, depth, nullptr, false);
}

bool Reader::RecordValue(Value& out, int depth, int32_t* nullRun, bool topLevel) {
  // Checked on entry, before any byte is read, since class members and array elements recurse
  // through this method.
  if (depth > limits_.maxDepth) return Fail("nesting too deep");
  uint8_t kind;
  if (!U8(kind)) return false;
  // Libraries may precede any record, also inside a member slot.
  while (kind == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
    if (!ReadLibraryRecord() || !U8(kind)) return false;
  }
  // Kind 0 is the stream header, which is valid only at the start. MessageEnd passes this range
  // test but has no case in a slot, so the last switch rejects it.
  if (kind == 0 || kind > static_cast<uint8_t>(RecordType::ArraySingleString))
    return Fail("bad record type " + std::to_string(kind));
  switch (static_cast<RecordType>(kind)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: return ClassRecord(kind, out, depth, !topLevel);
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return ArrayRecord(kind, out, depth, !topLevel);
    case RecordType::BinaryObjectString: {
      int32_t id;
      std::string s;
      if (!I32(id) || !String(s)) return false;
      if (id == 0) return Fail("object id 0");
      if (objects_.count(id) || strings_.count(id)) return Fail("duplicate object id " + std::to_string(id));
      if (++objectCount_ > limits_.maxObjects) return Fail("too many objects");
      // The map keeps a copy for later references while the slot receives the original.
      strings_[id] = s;
      out = Value(std::move(s));
      return true;
    }
    default: break;
  }
  // Only classes, arrays and strings can stand at top level; primitives, references and nulls need
  // a slot to fill.
  if (topLevel) return Fail("unexpected record type " + std::to_string(kind) + " at top level");
  switch (static_cast<RecordType>(kind)) {
    case RecordType::MemberPrimitiveTyped: {
      uint8_t p;
      if (!U8(p)) return false;
      if (!IsWirePrimitive(p)) return Fail("bad primitive type " + std::to_string(p));
      return Primitive(p, out);
    }
    case RecordType::MemberReference: {
      int32_t id;
      if (!I32(id)) return false;
      if (id == 0) return Fail("reference to id 0");
      out = Value();
      // The target may not have been read yet, so the slot stays null and its address is queued.
      // Resolve later writes through this pointer.
      fixups_.emplace_back(&out, id);
      return true;
    }
    case RecordType::ObjectNull: out = Value(); return true;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple: {
      if (!nullRun) return Fail("null run outside an array");
      int32_t n;
      if (kind == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
        uint8_t b;
        if (!U8(b)) return false;
        n = b;
      } else if (!I32(n)) {
        return false;
      }
      // A run of 0 must fail, because Elements takes 0 to mean that an ordinary value was read and
      // would advance by one.
      if (n < 1) return Fail("bad null run");
      // Only the first slot of the run is written; Elements skips the others, which are still null
      // from the resize.
      out = Value();
      *nullRun = n;
      return true;
    }
    default: return Fail("bad record type " + std::to_string(kind));
  }
}

// Reads one object. ClassWithId reuses a layout defined earlier, while the other kinds carry their
// own, with or without member types and a library. A record found inside a slot is marked as a
// value type, and one at top level is not.
bool Reader::ClassRecord(uint8_t kind, Value& out, int depth, bool inlineRecord) {
  const auto type = static_cast<RecordType>(kind);
  int32_t id;
  if (!I32(id)) return false;
  std::shared_ptr<const ClassMeta> meta;
  if (type == RecordType::ClassWithId) {
    int32_t metaId;
    if (!I32(metaId)) return false;
    // The layout must already have been read; unlike object references, layout ids are not
    // resolved later.
    auto it = metas_.find(metaId);
    if (it == metas_.end()) return Fail("class metadata id " + std::to_string(metaId) + " not defined");
    meta = it->second;
  } else {
    auto m = std::make_shared<ClassMeta>();
    int32_t count;
    if (!String(m->name) || !Count(count, "member count")) return false;
    if (static_cast<size_t>(count) > limits_.maxMembers) return Fail("too many members");
    if (!Need(static_cast<size_t>(count))) return false;  // every member name takes at least a byte
    m->memberNames.resize(static_cast<size_t>(count));
    for (auto& n : m->memberNames)
      if (!String(n)) return false;
    m->types.resize(static_cast<size_t>(count));
    const bool typed =
        type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
    if (typed) {
      if (!Need(static_cast<size_t>(count))) return false;
      // All the type bytes come first and the extra data follows in a second pass. For an Int32
      // and a string member, that is two type bytes and then one primitive code for the first.
      for (auto& t : m->types) {
        uint8_t b;
        if (!U8(b)) return false;
        if (b > 7) return Fail("bad binary type " + std::to_string(b));
        t.binaryType = static_cast<BinaryType>(b);
      }
      for (auto& t : m->types)
        if (!AdditionalInfo(t)) return false;
    }
    // Untyped records name no member types: every value then comes as a record of its own.
    if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
      int32_t lib;
      if (!I32(lib) || !Library(lib, m->library)) return false;
    }
    meta = m;
  }
  // Charged for each instance, because a short ClassWithId record can ask for as many members as
  // the full layout has.
  if (!Values(meta->memberNames.size())) return false;
  auto obj = std::make_unique<Object>();
  obj->className = meta->name;
  obj->library = meta->library;
  obj->valueType = inlineRecord;
  Object* placed;
  if (!NewObject(id, std::move(obj), placed)) return false;
  // Stored before the members are read, so a nested instance of the same class can already name
  // this id.
  if (type != RecordType::ClassWithId) metas_[id] = meta;
  // Sized once: fix-ups keep pointers into this vector.
  placed->members.resize(meta->memberNames.size());
  for (size_t i = 0; i < meta->memberNames.size(); ++i) {
    Member& m = placed->members[i];
    m.name = meta->memberNames[i];
    m.type = meta->types[i];
    if (!MemberValue(m.type, m.value, depth + 1)) return false;
  }
  out = Value(placed);
  return true;
}

// Expects elements to be sized by ArrayRecord. Primitives follow each other raw, while other
// element types come as records, where one null run can cover many slots.
bool Reader::Elements(Object& arr, int depth) {
  const size_t n = arr.elements.size();
  if (arr.elementType.binaryType == BinaryType::Primitive) {
    int size = PrimitiveSize(static_cast<uint8_t>(arr.elementType.primitive));
    // Char and Decimal have no fixed size and give 0 here, so they are checked one by one as they
    // are read.
    if (size && !Need(n * static_cast<size_t>(size))) return false;
    for (size_t i = 0; i < n; ++i)
      if (!Primitive(static_cast<uint8_t>(arr.elementType.primitive), arr.elements[i])) return false;
    return true;
  }
  for (size_t i = 0; i < n;) {
    int32_t run = 0;
    if (!RecordValue(arr.elements[i], depth + 1, &run, false)) return false;
    if (run > 0) {
      // Compared with the slots left, counting the current one. In an array of 5, a run of 4 read
      // at index 1 moves i to 5 and ends the loop.
      if (static_cast<size_t>(run) > n - i) return Fail("null run past the end of the array");
      i += static_cast<size_t>(run);
    } else {
      ++i;
    }
  }
  return true;
}

// BinaryArray carries shape, rank, a length per dimension and an element type. The three single
// forms carry one length, and their record kind settles the element type, apart from the code byte
// that primitives add.
bool Reader::ArrayRecord(uint8_t kind, Value& out, int depth, bool inlineRecord) {
  const auto type = static_cast<RecordType>(kind);
  auto arr = std::make_unique<Object>();
  arr->isArray = true;
  // An array is a reference type even when its record sits inside a member slot, so inlineRecord
  // has no effect here.
  arr->valueType = false;
  (void)inlineRecord;
  int32_t id;
  if (!I32(id)) return false;
  uint64_t total = 0;
  if (type == RecordType::BinaryArray) {
    uint8_t shape;
    int32_t rank;
    if (!U8(shape)) return false;
    if (shape > 5) return Fail("bad array shape");
    arr->shape = static_cast<ArrayShape>(shape);
    if (!Count(rank, "rank")) return false;
    if (rank < 1 || rank > 32) return Fail("bad array rank");
    total = 1;
    for (int32_t r = 0; r < rank; ++r) {
      int32_t len;
      if (!Count(len, "array length")) return false;
      arr->lengths.push_back(len);
      total *= static_cast<uint64_t>(len);
      // Tested after each factor, so the running product is bounded before the next
      // multiplication. Lengths 2 and 3 give a total of 6 elements in one flat vector.
      if (total > limits_.maxValues) return Fail("array too long");
    }
    // The offset shapes, 3 to 5, add one lower bound per dimension. These may be negative, so they
    // are read without Count.
    if (shape >= 3) {
      for (int32_t r = 0; r < rank; ++r) {
        int32_t lb;
        if (!I32(lb)) return false;
        arr->lowerBounds.push_back(lb);
      }
    }
    uint8_t bt;
    if (!U8(bt)) return false;
    if (bt > 7) return Fail("bad binary type");
    arr->elementType.binaryType = static_cast<BinaryType>(bt);
    if (!AdditionalInfo(arr->elementType)) return false;
  } else {
    int32_t len;
    if (!Count(len, "array length")) return false;
    arr->lengths.push_back(len);
    total = static_cast<uint64_t>(len);
    if (type == RecordType::ArraySinglePrimitive) {
      uint8_t p;
      if (!U8(p)) return false;
      if (!IsWirePrimitive(p)) return Fail("bad primitive type " + std::to_string(p));
      arr->elementType = TypeInfo::Primitive(static_cast<PrimitiveType>(p));
    } else if (type == RecordType::ArraySingleObject) {
      arr->elementType = TypeInfo::Of(BinaryType::Object);
    } else {
      arr->elementType = TypeInfo::Of(BinaryType::String);
    }
  }
  // Needed for the single forms, which do not pass through the check in the loop above.
  if (total > limits_.maxValues) return Fail("array too long");
  // Elements other than null runs take at least one byte each; primitives are checked exactly.
  if (arr->elementType.binaryType == BinaryType::Primitive) {
    int size = PrimitiveSize(static_cast<uint8_t>(arr->elementType.primitive));
    if (!Need(total * static_cast<uint64_t>(size ? size : 1))) return false;
  }
  // For record arrays the value limits are the bound on allocation: a null run of a few bytes can
  // fill many slots, so the bytes left say little about the length.
  if (!Values(static_cast<size_t>(total))) return false;
  // Sized once, as with class members, because queued references point into this vector.
  arr->elements.resize(static_cast<size_t>(total));
  Object* placed;
  if (!NewObject(id, std::move(arr), placed)) return false;
  if (!Elements(*placed, depth)) return false;
  out = Value(placed);
  return true;
}

// Runs after the last record, so forward references work too. References to one object share its
// pointer, while strings are copied into each slot; the limit is tested before the copy is made.
bool Reader::Resolve() {
  for (auto& [slot, id] : fixups_) {
    if (auto it = objects_.find(id); it != objects_.end()) {
      *slot = Value(it->second);
    } else if (auto s = strings_.find(id); s != strings_.end()) {
      // Each reference gets its own copy: bound the total so few bytes cannot ask for a lot.
      stringBytes_ += s->second.size();
      if (stringBytes_ > limits_.maxTotalStringBytes) return Fail("too much string data");
      *slot = Value(s->second);
    } else {
      return Fail("reference to undefined object id " + std::to_string(id));
    }
  }
  return true;
}

// Keeps its own stack because maxDepth limits only nested records. A long chain of references
// between top-level objects could otherwise exhaust the call stack.
bool Reader::CheckCycles() {
  // Iterative depth-first walk: 0 unseen, 1 on the current path, 2 done.
  std::unordered_map<const Object*, uint8_t> state;
  struct Frame {
    const Object* obj;
    size_t next;
  };
  // Numbers members first and elements after them: with 2 members, index 3 is elements[1]. Values
  // that are not objects give nullptr and are skipped.
  auto child = [](const Object* o, size_t i) -> const Object* {
    if (i < o->members.size()) return o->members[i].value.AsObject();
    return o->elements[i - o->members.size()].AsObject();
  };
  for (const auto& start : doc_.Objects()) {
    // Starts from every object, so a cycle that the root does not reach is also found. Objects
    // finished in an earlier walk are skipped.
    if (state[start.get()] != 0) continue;
    std::vector<Frame> stack{{start.get(), 0}};
    state[start.get()] = 1;
    while (!stack.empty()) {
      Frame& f = stack.back();
      const size_t n = f.obj->members.size() + f.obj->elements.size();
      if (f.next == n) {
        state[f.obj] = 2;
        stack.pop_back();
        continue;
      }
      // next is advanced before the push below, which may reallocate the stack and leave f
      // dangling.
      const Object* c = child(f.obj, f.next++);
      if (!c) continue;
      uint8_t& s = state[c];
      // State 1 means the child is still open on the current path, which closes a cycle. State 2
      // is an object shared by several parents and is allowed.
      if (s == 1) return Fail("reference cycle through object id " + std::to_string(c->id));
      if (s == 0) {
        s = 1;
        stack.push_back({c, 0});
      }
    }
  }
  return true;
}

// Checks size and header, reads records up to MessageEnd, resolves references, finds the root and
// then looks for cycles. It moves doc_ out at the end, so it can run only once per reader.
Result<Document> Reader::Run() {
  auto failed = [this]() -> Result<Document> { return Error{error_, errorAt_}; };
  if (in_.size() > limits_.maxBytes) {
    Fail("input larger than " + std::to_string(limits_.maxBytes) + " bytes");
    return failed();
  }
  uint8_t kind;
  int32_t rootId, headerId, major, minor;
  if (!U8(kind)) return failed();
  if (kind != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
    Fail("not a binary-formatter stream");
    return failed();
  }
  if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return failed();
  if (major != 1 || minor != 0) {
    Fail("unsupported format version");
    return failed();
  }
  // Top-level records until MessageEnd. Top-level values are kept apart so fix-ups stay valid.
  std::vector<std::unique_ptr<Value>> topValues;
  for (;;) {
    // A stream that stops without a MessageEnd record fails here with the end-of-data message.
    if (!Need(1)) return failed();
    // Peeks without consuming, because RecordValue reads the kind byte itself.
    if (in_[pos_] == static_cast<uint8_t>(RecordType::MessageEnd)) {
      ++pos_;
      break;
    }
    if (in_[pos_] == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      ++pos_;
      if (!ReadLibraryRecord()) return failed();
      continue;
    }
    topValues.push_back(std::make_unique<Value>());
    if (!RecordValue(*topValues.back(), 0, nullptr, true)) return failed();
  }
  if (pos_ != in_.size()) {
    Fail("data after the end of the stream");
    return failed();
  }
  // Must precede the cycle check, since unresolved slots are still null and would hide the links.
  if (!Resolve()) return failed();
  // Searches objects only, so a root id that names a string is reported as not found.
  auto root = objects_.find(rootId);
  if (root == objects_.end()) {
    Fail("root object " + std::to_string(rootId) + " not found");
    return failed();
  }
  if (!limits_.allowCycles && !CheckCycles()) return failed();
  doc_.root = root->second;
  return std::move(doc_);
}

}  // namespace

Result<Document> Read(std::span<const uint8_t> bytes, const ReadLimits& limits) {
  Reader r(bytes, limits);
  return r.Run();
}

}  // namespace nrbf

// Document -> stream, in the order and numbering of the .NET binary formatter, so that a record
// we write reads back in .NET exactly like one it wrote itself (and, for the same graph, matches
// it byte for byte): one id counter, reference objects queued breadth-first, value types inline,
// class metadata once per class name.
#include <cstring>
#include <deque>
#include <unordered_map>

#include "player/NrbfDocument.h"
#include "player/NrbfFormat.h"

namespace nrbf {

namespace {

// Turns a document graph into a byte stream by draining a queue that starts with the root. Writing
// an object emits a class or array record; a reference object met inside it is written as a bare
// id and queued on first sight, while strings and value types go into the stream on the spot. Ids
// come from one counter shared by objects, strings and libraries, so the order of lookups decides
// the numbers. Failures leave a message and return false up to the main loop, which then gives
// back an error instead of the bytes.
struct WrittenMeta {
  int32_t id;
  const Object* first;
};

// Holds the state of one write. It keeps a reference to the document and pointers to its objects,
// so the document must outlive the writer and stay unchanged while it runs.
class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}
  Result<std::vector<uint8_t>> Run();

 private:
  // Keeps the first message, so a later failure cannot hide the cause. It returns false so that
  // callers can fail and return in one statement.
  bool Fail(std::string m) {
    if (error_.empty()) error_ = std::move(m);
    return false;
  }
  void U8(uint8_t b) { out_.push_back(b); }
  // Emits the value's bit pattern low byte first: I32(1) gives 01 00 00 00.
  template <class T>
  void Raw(T v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void I32(int32_t v) { Raw(v); }
  // The prefix is the length in bytes, not characters, in groups of seven bits, lowest first, with
  // the high bit set while more follow. A length of 300 becomes AC 02; an empty string is a single
  // 00.
  void Str(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Rec(RecordType t) { U8(static_cast<uint8_t>(t)); }

  // The formatter's id lookup for a reference object (see the class comment).
  int32_t RefId(const Object* obj, bool& isNew);
  int32_t LibraryId(const std::string& library);
  bool Primitive(PrimitiveType type, const Value& v, const std::string& what);
  void TypeHeader(const TypeInfo& t);
  void AdditionalInfo(const TypeInfo& t);
  // Writes the library record at once if it is new, so it must run before the record that uses the
  // library is begun. AdditionalInfo relies on it having run.
  void Libraries(const TypeInfo& t) {
    if (t.binaryType == BinaryType::Class) LibraryId(t.library);
  }
  bool WriteObject(const nrbf::Object* obj, int32_t id, int depth);
  bool ClassRecord(const nrbf::Object* obj, int32_t id, int depth);
  bool ArrayRecord(const nrbf::Object* arr, int32_t id, int depth);
  bool RecordValue(const Value& v, int depth, const std::string& what);
  bool Compatible(const nrbf::Object* first, const nrbf::Object* obj) const;
  static TypeInfo DeclaredAs(const Member& m);

  const Document& doc_;
  std::vector<uint8_t> out_;
  std::string error_;
  int32_t counter_ = 1;
  // Identity of the last thing looked up: an object, a string key in strings_ or the library
  // table. It is compared but never dereferenced.
  const void* previous_ = nullptr;
  int32_t previousId_ = 0;
  std::unordered_map<const nrbf::Object*, int32_t> ids_;
  std::unordered_map<std::string, int32_t> libraries_;
  std::unordered_map<std::string, int32_t> strings_;
  // First instance written with full metadata for each library and class name; later instances are
  // compared with it and refer to its id.
  std::unordered_map<std::string, WrittenMeta> metas_;
  std::deque<const nrbf::Object*> queue_;
};

// Asking again for the object just looked up costs no number; any other lookup uses one up, even
// when the object is already known. For new A, new B, then A again, the ids are 1, 2 and 1, but
// the next new object gets 4 because 3 was spent on the repeat.
int32_t Writer::RefId(const nrbf::Object* obj, bool& isNew) {
  isNew = false;
  if (obj == previous_) return previousId_;
  const int32_t before = counter_++;
  int32_t id;
  auto it = ids_.find(obj);
  if (it == ids_.end()) {
    id = before;
    ids_[obj] = id;
    isNew = true;
  } else {
    id = it->second;
  }
  previous_ = obj;
  previousId_ = id;
  return id;
}

// A known library returns early and leaves the counter and previous_ alone. A new one takes a
// number and puts its record straight into the output.
int32_t Writer::LibraryId(const std::string& library) {
  auto it = libraries_.find(library);
  if (it != libraries_.end()) return it->second;
  const int32_t id = counter_++;
  previous_ = &libraries_;  // the library lookup takes the place of the previous object
  libraries_[library] = id;
  Rec(RecordType::BinaryLibrary);
  I32(id);
  Str(library);
  return id;
}

// Writes the bare value with no type tag, so the reader must already know the type from metadata,
// an array header or a tag byte. That is why a mismatch has to fail here: a wrong width would
// shift everything after it.
bool Writer::Primitive(PrimitiveType type, const Value& v, const std::string& what) {
  if (v.Primitive() != type) return Fail(what + ": value does not match its declared primitive type");
  struct V {
    Writer& w;
    void operator()(std::monostate) {}
    void operator()(bool b) { w.U8(b ? 1 : 0); }
    void operator()(int8_t x) { w.Raw(x); }
    void operator()(uint8_t x) { w.Raw(x); }
    void operator()(int16_t x) { w.Raw(x); }
    void operator()(uint16_t x) { w.Raw(x); }
    void operator()(int32_t x) { w.Raw(x); }
    void operator()(uint32_t x) { w.Raw(x); }
    void operator()(int64_t x) { w.Raw(x); }
    void operator()(uint64_t x) { w.Raw(x); }
    void operator()(float x) { w.Raw(x); }
    void operator()(double x) { w.Raw(x); }
    // One UTF-8 sequence of one to three bytes, without a length: 0x20AC becomes E2 82 AC.
    void operator()(Char c) {
      uint32_t cp = c.unit;
      if (cp < 0x80) {
        w.U8(static_cast<uint8_t>(cp));
      } else if (cp < 0x800) {
        w.U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
        w.U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      } else {
        w.U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
        w.U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        w.U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      }
    }
    void operator()(const DecimalText& d) { w.Str(d.text); }
    void operator()(::DateTime d) { w.Raw(d.ToBinaryRaw()); }
    void operator()(::TimeSpan t) { w.Raw(t.ticks); }
    void operator()(const std::string&) {}
    void operator()(nrbf::Object*) {}
  };
  std::visit(V{*this}, v.data());
  return true;
}

void Writer::TypeHeader(const TypeInfo& t) { U8(static_cast<uint8_t>(t.binaryType)); }

void Writer::AdditionalInfo(const TypeInfo& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
    case BinaryType::SystemClass: Str(t.className); break;
    case BinaryType::Class:
      Str(t.className);
      I32(libraries_.at(t.library));
      break;
    default: break;
  }
}

// .NET names a DateTime? member after the runtime type of the first instance's value: the boxed
// DateTime if it has one, the Nullable type if it is null. Follow the value, so that a record
// whose date was cleared or set after reading is written as .NET would write it.
TypeInfo Writer::DeclaredAs(const Member& m) {
  static const std::string kDateTime = "System.DateTime";
  static const std::string kNullable =
      "System.Nullable`1[[System.DateTime, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  if (m.type.binaryType != BinaryType::SystemClass) return m.type;
  // The prefix match accepts a Nullable date whatever assembly version its name carries.
  const bool nullableDate =
      m.type.className == kDateTime || m.type.className.starts_with("System.Nullable`1[[System.DateTime,");
  if (!nullableDate) return m.type;
  if (m.value.Is<::DateTime>()) return TypeInfo::SystemClass(kDateTime);
  // A null whose type is already the Nullable form falls through and keeps its own spelling.
  if (m.value.IsNull() && m.type.className == kDateTime) return TypeInfo::SystemClass(kNullable);
  return m.type;
}

// Tells whether obj can be written against the metadata of first. Names must match in order, since
// a ClassWithId record carries neither names nor types.
bool Writer::Compatible(const nrbf::Object* first, const nrbf::Object* obj) const {
  if (first->members.size() != obj->members.size()) return false;
  for (size_t i = 0; i < obj->members.size(); ++i) {
    const Member& a = first->members[i];
    const Member& b = obj->members[i];
    if (a.name != b.name) return false;
    // Raw primitives must agree; anything written as a record describes itself.
    const bool ap = a.type.binaryType == BinaryType::Primitive;
    const bool bp = b.type.binaryType == BinaryType::Primitive;
    if (ap != bp || (ap && a.type.primitive != b.type.primitive)) return false;
  }
  return true;
}

bool Writer::WriteObject(const nrbf::Object* obj, int32_t id, int depth) {
  // Depth grows through value types nested inline; queued objects start again at 0, so a long
  // chain of references does not reach this limit.
  if (depth > 256) return Fail("object graph nested too deeply");
  return obj->isArray ? ArrayRecord(obj, id, depth) : ClassRecord(obj, id, depth);
}

bool Writer::ClassRecord(const nrbf::Object* obj, int32_t id, int depth) {
  // The library is part of the key, so classes of the same name from two libraries keep separate
  // metadata.
  const std::string key = obj->library + '\n' + obj->className;
  auto it = metas_.find(key);
  const nrbf::Object* layout = obj;
  if (it != metas_.end() && Compatible(it->second.first, obj)) {
    layout = it->second.first;
    Rec(RecordType::ClassWithId);
    I32(id);
    I32(it->second.id);
  } else {
    // Library records must be complete before this class record starts, the object's own first and
    // then those of its members. The object already has its id, so a root with id 1 and a library
    // gives that library id 2.
    const int32_t lib = obj->IsSystem() ? 0 : LibraryId(obj->library);
    std::vector<TypeInfo> types;
    types.reserve(obj->members.size());
    for (const Member& m : obj->members) types.push_back(DeclaredAs(m));
    for (const TypeInfo& t : types) Libraries(t);
    Rec(obj->IsSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    I32(id);
    Str(obj->className);
    I32(static_cast<int32_t>(obj->members.size()));
    for (const Member& m : obj->members) Str(m.name);
    for (const TypeInfo& t : types) TypeHeader(t);
    // The type bytes of all members come first, then the extra details in the same order; the two
    // loops cannot be merged.
    for (const TypeInfo& t : types) AdditionalInfo(t);
    if (!obj->IsSystem()) I32(lib);
    // An instance that did not fit the stored layout writes its own full metadata, but the first
    // entry stays the one to compare with.
    if (it == metas_.end()) metas_[key] = WrittenMeta{id, obj};
  }
  for (size_t i = 0; i < obj->members.size(); ++i) {
    // Types come from the layout the reader will use, values from this object.
    const TypeInfo& type = layout->members[i].type;
    const Value& v = obj->members[i].value;
    const std::string what = obj->className + "." + obj->members[i].name;
    if (type.binaryType == BinaryType::Primitive) {
      if (!Primitive(type.primitive, v, what)) return false;
    } else if (!RecordValue(v, depth + 1, what)) {
      return false;
    }
  }
  return true;
}

bool Writer::RecordValue(const Value& v, int depth, const std::string& what) {
  if (v.IsNull()) {
    Rec(RecordType::ObjectNull);
    return true;
  }
  if (const std::string* s = v.As<std::string>()) {
    // Equal strings are written once and referenced after, which also keeps a document with
    // many references to one long string from growing on every write.
    // The id lookup counts as for any reference object (see RefId).
    if (auto it = strings_.find(*s); it != strings_.end()) {
      // The map's keys keep their address when it grows, so the key's address can stand for the
      // string in previous_.
      if (previous_ != &it->first) {
        ++counter_;
        previous_ = &it->first;
        previousId_ = it->second;
      }
      Rec(RecordType::MemberReference);
      I32(it->second);
      return true;
    }
    Rec(RecordType::BinaryObjectString);
    const int32_t id = counter_++;
    auto placed = strings_.emplace(*s, id).first;
    previous_ = &placed->first;
    previousId_ = id;
    I32(id);
    Str(*s);
    return true;
  }
  if (const nrbf::Object* o = v.AsObject()) {
    // Value types have no shared identity: one reached twice is written twice. The id is the next
    // number negated, such as -5 when the counter is at 5, and is not entered in ids_. Arrays take
    // the reference path even if flagged as value types.
    if (o->valueType && !o->isArray) {
      const int32_t id = -(counter_++);
      return WriteObject(o, id, depth);
    }
    bool isNew;
    const int32_t id = RefId(o, isNew);
    // Queued on first sight only, so each object gets one record however many references point to
    // it, cycles included.
    if (isNew) queue_.push_back(o);
    Rec(RecordType::MemberReference);
    I32(id);
    return true;
  }
  // A primitive in a slot typed as a class or object (a DateTime? with a value, a boxed int).
  Rec(RecordType::MemberPrimitiveTyped);
  U8(static_cast<uint8_t>(v.Primitive()));
  return Primitive(v.Primitive(), v, what);
}

bool Writer::ArrayRecord(const nrbf::Object* arr, int32_t id, int depth) {
  // The product of the lengths must equal the element count: lengths 2 and 3 need 6 elements, and
  // a single length of 0 needs none.
  uint64_t total = 1;
  for (int32_t len : arr->lengths) {
    if (len < 0) return Fail("negative array length");
    total *= static_cast<uint64_t>(len);
  }
  if (arr->lengths.empty() || total != arr->elements.size()) return Fail("array lengths do not match its elements");
  const TypeInfo& et = arr->elementType;
  const bool single = arr->shape == ArrayShape::Single && arr->lengths.size() == 1;
  // Primitive elements follow the header as bare values, with no record around each.
  if (single && et.binaryType == BinaryType::Primitive) {
    Rec(RecordType::ArraySinglePrimitive);
    I32(id);
    I32(arr->lengths[0]);
    U8(static_cast<uint8_t>(et.primitive));
    for (const Value& v : arr->elements)
      if (!Primitive(et.primitive, v, "array element")) return false;
    return true;
  }
  if (single && (et.binaryType == BinaryType::Object || et.binaryType == BinaryType::String)) {
    Rec(et.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
    I32(id);
    I32(arr->lengths[0]);
  } else {
    Libraries(et);
    Rec(RecordType::BinaryArray);
    I32(id);
    U8(static_cast<uint8_t>(arr->shape));
    I32(static_cast<int32_t>(arr->lengths.size()));
    for (int32_t len : arr->lengths) I32(len);
    // Shapes numbered 3 and up carry one lower bound per dimension, placed after the lengths.
    const bool offsets = static_cast<uint8_t>(arr->shape) >= 3;
    if (offsets) {
      if (arr->lowerBounds.size() != arr->lengths.size()) return Fail("array lower bounds missing");
      for (int32_t lb : arr->lowerBounds) I32(lb);
    }
    TypeHeader(et);
    AdditionalInfo(et);
    if (et.binaryType == BinaryType::Primitive) {
      for (const Value& v : arr->elements)
        if (!Primitive(et.primitive, v, "array element")) return false;
      return true;
    }
  }
  // Runs of nulls are written as one record.
  const size_t n = arr->elements.size();
  for (size_t i = 0; i < n;) {
    if (arr->elements[i].IsNull()) {
      size_t j = i;
      while (j < n && arr->elements[j].IsNull()) ++j;
      const size_t run = j - i;
      // One null takes a plain record, 2 to 255 a one-byte count, and longer runs a four-byte
      // count, so 300 nulls cost five bytes. Null class members are not merged this way.
      if (run == 1) {
        Rec(RecordType::ObjectNull);
      } else if (run < 256) {
        Rec(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(run));
      } else {
        Rec(RecordType::ObjectNullMultiple);
        I32(static_cast<int32_t>(run));
      }
      i = j;
      continue;
    }
    if (!RecordValue(arr->elements[i], depth + 1, "array element")) return false;
    ++i;
  }
  return true;
}

Result<std::vector<uint8_t>> Writer::Run() {
  if (!doc_.root) return Error{"document has no root", 0};
  Rec(RecordType::SerializedStreamHeader);
  // Header fields: root id 1, header id -1, then format version 1.0. The root id is fixed here, so
  // the root must be the first to draw from the counter.
  I32(1);
  I32(-1);
  I32(1);
  I32(0);
  bool isNew;
  const int32_t rootId = RefId(doc_.root, isNew);
  queue_.push_back(doc_.root);
  (void)rootId;
  while (!queue_.empty()) {
    const nrbf::Object* obj = queue_.front();
    queue_.pop_front();
    if (!WriteObject(obj, ids_.at(obj), 0)) return Error{error_, 0};
  }
  Rec(RecordType::MessageEnd);
  // Moves the buffer out, so a Writer serves for one run.
  return std::move(out_);
}

}  // namespace

Result<std::vector<uint8_t>> Write(const Document& doc) {
  Writer w(doc);
  return w.Run();
}

}  // namespace nrbf

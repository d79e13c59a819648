/*
 * Reads a player record from a .NET binary-serialization stream in two passes and gives up with
 * nullptr on anything it does not expect. Parser::Run checks the whole stream and flattens it into
 * vectors of objects, values and class layouts that refer to each other by index. Mapper then
 * starts at the root object and fills a PlayerStat through VisitFields, looking members up by
 * name. Names and decimal texts stay views into the input, so the bytes must outlive both passes.
 * The graph accessors rely on Run having returned true.
 */
#include "player/PlayerStatReader.h"

#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "player/PlayerStatCodec.h"
#include "player/PlayerStatFields.h"

namespace {

// The general reader's bounds (nrbf::ReadLimits), kept here as well.
constexpr size_t kMaxBytes = 4 * 1024 * 1024;
constexpr size_t kMaxObjects = 100'000;
constexpr size_t kMaxValues = 1'000'000;
constexpr size_t kMaxStringBytes = 1024 * 1024;
constexpr uint32_t kMaxMembers = 10'000;
constexpr int kMaxDepth = 64;

// Primitive type codes as they stand in the stream; Primitive() accepts just these.
enum : uint8_t { kInt32 = 8, kBoolean = 1, kSingle = 11, kDateTime = 13, kDecimal = 5 };

// How one member is stored: binaryType 0 means a bare primitive, other accepted types a full
// record. primitive is filled in for types 0 and 7 and stays 0 otherwise.
struct MemberInfo {
  std::string_view name;
  uint8_t binaryType;
  uint8_t primitive;
};
// One class layout, shared by the instances that name its id instead of repeating it.
struct Meta {
  std::string_view name;
  uint32_t first;  // into members_
  uint32_t count;
};
// Ref carries an object id from the stream, which may point forward; Obj carries an index into
// objs_ for a record found in place.
enum class VK : uint8_t { Null, I32, Bool, F32, Date, Dec, Ref, Obj };
// k tells which union member is live: i also serves Bool, u holds the raw date-time word. Dec uses
// s and len instead, pointing at the text in the input.
struct Val {
  VK k = VK::Null;
  uint32_t len = 0;
  union {
    int32_t i;
    float f;
    uint64_t u;
    uint32_t obj;
    int32_t ref;
  };
  const char* s = nullptr;
  Val() : u(0) {}
};
// Its values are the run [first, first + count) of vals_. For arrays meta is just 0 and names no
// class, so isArray has to be checked before the class name or members are asked for.
struct Obj {
  uint32_t meta = 0;  // classes
  bool isArray = false;
  uint32_t first = 0;  // into values_
  uint32_t count = 0;
};

// int32 -> uint32 with linear probing; ids are sparse and may be negative.
class IdMap {
 public:
  // The size must be a power of two, because the probing wraps with a mask of size - 1.
  IdMap() { Grow(1024); }
  bool Insert(int32_t key, uint32_t value) {
    // Keeps at least half the slots empty, so that a probe for an absent key ends at a free slot.
    // With 1024 slots the 513th key doubles the table first.
    if ((used_ + 1) * 2 > keys_.size()) Grow(keys_.size() * 2);
    size_t i = Slot(key);
    while (full_[i]) {
      // A duplicate key is refused and the stored value kept; the callers take that as a malformed
      // stream.
      if (keys_[i] == key) return false;
      i = (i + 1) & (keys_.size() - 1);
    }
    full_[i] = 1;
    keys_[i] = key;
    values_[i] = value;
    ++used_;
    return true;
  }
  const uint32_t* Find(int32_t key) const {
    size_t i = Slot(key);
    while (full_[i]) {
      if (keys_[i] == key) return &values_[i];
      i = (i + 1) & (keys_.size() - 1);
    }
    return nullptr;
  }

 private:
  // The cast makes negative ids wrap to unsigned. The multiplier is odd, so ids that differ in the
  // masked low bits start at different slots.
  size_t Slot(int32_t key) const { return (static_cast<uint32_t>(key) * 2654435761u) & (keys_.size() - 1); }
  // Slots depend on the table size, so the entries are inserted afresh rather than copied. used_
  // restarts at 0 because Insert counts them again.
  void Grow(size_t n) {
    std::vector<int32_t> k = std::move(keys_);
    std::vector<uint32_t> v = std::move(values_);
    std::vector<uint8_t> f = std::move(full_);
    keys_.assign(n, 0);
    values_.assign(n, 0);
    full_.assign(n, 0);
    used_ = 0;
    for (size_t i = 0; i < f.size(); ++i)
      if (f[i]) Insert(k[i], v[i]);
  }
  std::vector<int32_t> keys_;
  std::vector<uint32_t> values_;
  std::vector<uint8_t> full_;
  size_t used_ = 0;
};

class Parser {
 public:
  explicit Parser(std::span<const uint8_t> in) : in_(in) {}

  bool Run() {
    if (in_.size() > kMaxBytes) return false;
    objs_.reserve(1024);
    vals_.reserve(4096);
    members_.reserve(256);
    metas_.reserve(64);
    uint8_t kind;
    int32_t headerId, major, minor;
    // The stream must open with record kind 0, then the root object's id, a header id and the
    // format version, which has to be 1.0.
    if (!U8(kind) || kind != 0 || !I32(rootId_) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return false;
    for (;;) {
      if (pos_ >= in_.size()) return false;
      const uint8_t k = in_[pos_];
      // Kind 11 ends the stream. Running out of bytes before it is a failure, and so are bytes
      // left after it.
      if (k == 11) {
        ++pos_;
        break;
      }
      // Library records are taken here alone, between top-level records; Record() refuses them
      // among member values.
      if (k == 12) {
        ++pos_;
        if (!Library()) return false;
        continue;
      }
      // The value is dropped: a top-level object is found later through its id in ids_.
      Val top;
      if (!Record(top, 0, true)) return false;
    }
    if (pos_ != in_.size()) return false;
    // Every reference must lead to an object.
    for (const Val& v : vals_)
      if (v.k == VK::Ref && !ids_.Find(v.ref)) return false;
    // The root id comes from the header, before any object is known, so it is checked here too.
    // Root() relies on it.
    return ids_.Find(rootId_) != nullptr;
  }

  // ---- the parsed graph ----
  const Obj* Root() const { return Object(*ids_.Find(rootId_)); }
  const Obj* Object(uint32_t index) const { return &objs_[index]; }
  // The object a value stands for: a reference or an inline record; nullptr otherwise.
  const Obj* Deref(const Val& v) const {
    // Neither lookup needs a check: Run has resolved every stored reference, and objs_ no longer
    // grows, so the pointer stays good as long as the parser.
    if (v.k == VK::Obj) return &objs_[v.obj];
    if (v.k == VK::Ref) return &objs_[*ids_.Find(v.ref)];
    return nullptr;
  }
  std::string_view ClassName(const Obj& o) const { return metas_[o.meta].name; }
  // Member value by name; the hint makes the usual in-order walk one comparison a field.
  const Val* Field(const Obj& o, std::string_view name, uint32_t& hint) const {
    const Meta& m = metas_[o.meta];
    // hint is the position after the last member found. A name the stream lacks leaves it
    // unchanged, so the next field that is present can still match at once.
    if (hint < m.count && members_[m.first + hint].name == name) return &vals_[o.first + hint++];
    for (uint32_t i = 0; i < m.count; ++i) {
      if (members_[m.first + i].name == name) {
        hint = i + 1;
        return &vals_[o.first + i];
      }
    }
    return nullptr;
  }
  // i is not checked; callers keep it below a.count.
  const Val* Element(const Obj& a, uint32_t i) const { return &vals_[a.first + i]; }

 private:
  bool U8(uint8_t& b) {
    if (pos_ >= in_.size()) return false;
    b = in_[pos_++];
    return true;
  }
  template <class T>
  bool Raw(T& v) {
    // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + sizeof(T) would need
    // its own care.
    if (in_.size() - pos_ < sizeof(T)) return false;
    // Copied because pos_ may be unaligned for T. The bytes are taken as they stand, so the host
    // must be little-endian like the stream.
    std::memcpy(&v, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool I32(int32_t& v) { return Raw(v); }
  // Reads a length in groups of seven bits, lowest first, then that many bytes. 0xAC 0x02 gives 44
  // + (2 << 7) = 300.
  bool Str(std::string_view& s) {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b;
      if (!U8(b)) return false;
      // The fifth byte may hold just three more bits, 31 in all. The mask also refuses a
      // continuation bit, which ends the loop after five bytes.
      if (i == 4 && (b & 0xF8)) return false;
      len |= uint32_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (len > kMaxStringBytes || in_.size() - pos_ < len) return false;
    s = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    return true;
  }
  // Keeps the id and drops the name: ids serve just to check that later class records point to a
  // library already declared. A repeated id fails.
  bool Library() {
    int32_t id;
    std::string_view name;
    if (!I32(id) || !Str(name)) return false;
    if (libraries_.size() >= 1000) return false;
    for (int32_t l : libraries_)
      if (l == id) return false;
    libraries_.push_back(id);
    return true;
  }
  bool KnownLibrary(int32_t id) const {
    for (int32_t l : libraries_)
      if (l == id) return true;
    return false;
  }
  // Running total of declared members and array elements. It is called before vals_ is resized, so
  // a huge declared count fails before memory is taken for it.
  bool CountValues(size_t n) {
    values_ += n;
    return values_ <= kMaxValues;
  }
  // Registers an object before its values are read; the caller sets first afterwards. Id 0 and
  // repeated ids are refused, and the returned index counts only when ok is true.
  uint32_t NewObject(int32_t id, Obj o, bool& ok) {
    const uint32_t index = static_cast<uint32_t>(objs_.size());
    ok = id != 0 && objs_.size() < kMaxObjects && ids_.Insert(id, index);
    if (ok) objs_.push_back(o);
    return index;
  }

  bool Primitive(uint8_t p, Val& v) {
    switch (p) {
      case kInt32: v.k = VK::I32; return I32(v.i);
      case kBoolean: {
        uint8_t b;
        if (!U8(b)) return false;
        v.k = VK::Bool;
        // Any nonzero byte becomes 1.
        v.i = b != 0;
        return true;
      }
      case kSingle: v.k = VK::F32; return Raw(v.f);
      case kDateTime: v.k = VK::Date; return Raw(v.u);
      case kDecimal: {
        std::string_view s;
        // The text is parsed here just to validate it; Val keeps a pointer to it, and Amount()
        // parses it again for the number.
        if (!Str(s) || s.size() > 128 || !Decimal::TryParse(s)) return false;
        v.k = VK::Dec;
        v.s = s.data();
        v.len = static_cast<uint32_t>(s.size());
        return true;
      }
      default: return false;  // not in a player record: the general reader decides
    }
  }

  // Reads one record. top is true between records, where classes and arrays may stand, and false
  // in a member or element slot, where references, nulls, boxed dates and inline classes may.
  // Arrays are therefore reached by reference.
  bool Record(Val& out, int depth, bool top) {
    // Class() recurses through here for nested records, so this bounds the stack use.
    if (depth > kMaxDepth) return false;
    uint8_t kind;
    if (!U8(kind)) return false;
    switch (kind) {
      case 1:
      case 4:
      case 5: return Class(kind, out, depth, !top);
      case 7: return top && BinaryArray();
      case 15: return top && PrimitiveArray();
      case 8: {
        uint8_t p;
        // Such a value carries its own type code. Dates are the one type accepted, and
        // NullableDate() reads them from slots that may also hold null.
        if (top || !U8(p) || p != kDateTime) return false;
        return Primitive(p, out);
      }
      case 9:
        if (top) return false;
        out.k = VK::Ref;
        return I32(out.ref) && out.ref != 0;
      case 10:
        if (top) return false;
        out.k = VK::Null;
        return true;
      default: return false;
    }
  }

  // Reads one class instance. Kind 1 names the id of an earlier record and reuses its layout;
  // kinds 4 and 5 bring their own, and 5 adds a library id after it.
  bool Class(uint8_t kind, Val& out, int depth, bool inlineRecord) {
    int32_t id;
    if (!I32(id)) return false;
    uint32_t meta;
    if (kind == 1) {
      int32_t metaId;
      if (!I32(metaId)) return false;
      const uint32_t* m = metaIds_.Find(metaId);
      if (!m) return false;
      meta = *m;
    } else {
      Meta m;
      int32_t count;
      // The sign is tested before the cast, which would turn a negative count into a large one.
      if (!Str(m.name) || !I32(count) || count < 0 || static_cast<uint32_t>(count) > kMaxMembers) return false;
      if (in_.size() - pos_ < 2 * static_cast<size_t>(count)) return false;  // a name and a type byte each
      m.first = static_cast<uint32_t>(members_.size());
      m.count = static_cast<uint32_t>(count);
      // The layout comes in three runs: all the names, then all the type bytes, then the extra
      // data some types have. Hence three loops that cannot be merged.
      for (int32_t i = 0; i < count; ++i) {
        MemberInfo mi{};
        if (!Str(mi.name)) return false;
        // A name twice would make "the member called x" ambiguous: leave such records to the
        // general reader.
        for (uint32_t j = m.first; j < members_.size(); ++j)
          if (members_[j].name == mi.name) return false;
        members_.push_back(mi);
      }
      for (int32_t i = 0; i < count; ++i) {
        uint8_t b;
        if (!U8(b) || b > 7) return false;
        members_[m.first + i].binaryType = b;
      }
      for (int32_t i = 0; i < count; ++i) {
        MemberInfo& mi = members_[m.first + i];
        std::string_view name;
        int32_t lib;
        switch (mi.binaryType) {
          case 0:  // primitive
          case 7:  // primitive array
            if (!U8(mi.primitive)) return false;
            if (mi.binaryType == 0 && mi.primitive != kInt32 && mi.primitive != kBoolean && mi.primitive != kSingle &&
                mi.primitive != kDateTime && mi.primitive != kDecimal)
              return false;
            // Int32 arrays are the only primitive arrays PrimitiveArray() reads.
            if (mi.binaryType == 7 && mi.primitive != kInt32) return false;
            break;
          case 3:
            if (!Str(name)) return false;
            break;
          case 4:
            if (!Str(name) || !I32(lib) || !KnownLibrary(lib)) return false;
            break;
          default: return false;  // strings and object slots do not occur in a player record
        }
      }
      if (kind == 5) {
        int32_t lib;
        if (!I32(lib) || !KnownLibrary(lib)) return false;
      }
      meta = static_cast<uint32_t>(metas_.size());
      metas_.push_back(m);
      // Only records that bring a layout are entered here, so the id in a kind 1 record must be
      // that of a kind 4 or 5 record.
      if (!metaIds_.Insert(id, meta)) return false;
    }
    // Nested records may add metadata and members: indices from here on, never references.
    const uint32_t count = metas_[meta].count;
    const uint32_t firstMember = metas_[meta].first;
    if (!CountValues(count)) return false;
    bool ok;
    const uint32_t index = NewObject(id, Obj{meta, false, 0, count}, ok);
    if (!ok) return false;
    const uint32_t first = static_cast<uint32_t>(vals_.size());
    objs_[index].first = first;
    // The whole run is claimed before any nested record is read, which keeps it contiguous. With
    // 10 values stored, a class of three members takes 10 to 12 and a class nested in it starts at
    // 13.
    vals_.resize(vals_.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
      // A copy, because a nested record may bring new members and move members_.
      const MemberInfo mi = members_[firstMember + i];
      Val v;
      // Type 0 values have no record kind byte in front; the rest start with one.
      if (mi.binaryType == 0) {
        if (!Primitive(mi.primitive, v)) return false;
      } else if (!Record(v, depth + 1, false)) {
        return false;
      }
      vals_[first + i] = v;  // vals_ may have grown meanwhile: index, never a pointer
    }
    // A top-level instance has no slot to fill, so out stays as it was.
    if (inlineRecord) {
      out.k = VK::Obj;
      out.obj = index;
    }
    return true;
  }

  // Reads a one-dimensional array of class instances: shape 0, rank 1, element type 3 (class name)
  // or 4 (class name and library). The element class is not kept; Mapper checks each element's own
  // class.
  bool BinaryArray() {
    int32_t id, rank, length;
    uint8_t shape, type;
    if (!I32(id) || !U8(shape) || shape != 0 || !I32(rank) || rank != 1 || !I32(length) || length < 0) return false;
    if (!U8(type)) return false;
    std::string_view cls;
    int32_t lib;
    if (type == 4) {
      if (!Str(cls) || !I32(lib) || !KnownLibrary(lib)) return false;
    } else if (type == 3) {
      if (!Str(cls)) return false;
    } else {
      return false;
    }
    // Each element takes at least a byte.
    if (static_cast<size_t>(length) > in_.size() - pos_ || !CountValues(static_cast<size_t>(length))) return false;
    bool ok;
    const uint32_t index = NewObject(id, Obj{0, true, 0, static_cast<uint32_t>(length)}, ok);
    if (!ok) return false;
    const uint32_t first = static_cast<uint32_t>(vals_.size());
    objs_[index].first = first;
    vals_.resize(vals_.size() + static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
      Val v;
      // One record fills one slot. Records that stand for several nulls at once are not accepted,
      // so i and the stream stay in step.
      if (!Record(v, 1, false)) return false;
      vals_[first + static_cast<uint32_t>(i)] = v;
    }
    return true;
  }

  bool PrimitiveArray() {
    int32_t id, length;
    uint8_t type;
    if (!I32(id) || !I32(length) || length < 0 || !U8(type) || type != kInt32) return false;
    // Dividing the bytes left by 4 tests the length without a product that could overflow.
    if (static_cast<size_t>(length) > (in_.size() - pos_) / 4 || !CountValues(static_cast<size_t>(length)))
      return false;
    bool ok;
    const uint32_t index = NewObject(id, Obj{0, true, 0, static_cast<uint32_t>(length)}, ok);
    if (!ok) return false;
    const uint32_t first = static_cast<uint32_t>(vals_.size());
    objs_[index].first = first;
    vals_.resize(vals_.size() + static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
      // A reference is fine here, since nothing in this loop makes vals_ grow.
      Val& v = vals_[first + static_cast<uint32_t>(i)];
      v.k = VK::I32;
      std::memcpy(&v.i, in_.data() + pos_, 4);
      pos_ += 4;
    }
    return true;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  size_t values_ = 0;
  std::vector<Obj> objs_;
  std::vector<Val> vals_;
  std::vector<MemberInfo> members_;
  std::vector<Meta> metas_;
  std::vector<int32_t> libraries_;
  // Object id to index in objs_.
  IdMap ids_;
  // Id of the record that brought a layout to index in metas_.
  IdMap metaIds_;
};

// The record mapping of PlayerStatCodec over the parsed graph. Any problem: give up.
class Mapper {
 public:
  // Keeps a reference, so the parser must outlive the mapper and must have run with success.
  explicit Mapper(const Parser& g) : g_(g) {}
  // Once false it stays false. Readers go on with zero values after a failure, so their results
  // count only while ok is true.
  bool ok = true;

  bool Root(PlayerStat& r) {
    const Obj* o = g_.Root();
    if (o->isArray || g_.ClassName(*o) != PlayerStatCodec::kRootClassName) return false;
    F f(*this, o);
    Members m{*this, f};
    // The field lists choose the member names and C++ types; Members turns each into a typed read.
    // After a failure r may be partly filled.
    VisitFields(r, m);
    return ok;
  }

 private:
  bool Fail() { return ok = false; }

  int32_t Int(const Val& v) {
    if (v.k != VK::I32) Fail();
    return v.k == VK::I32 ? v.i : 0;
  }
  // An enum record of that name (when it is a record) or a plain Int32.
  int32_t EnumOf(const Val& v, std::string_view enumName) {
    // A plain Int32 is accepted whatever enumName says; the name is compared for records alone.
    if (v.k == VK::I32) return v.i;
    const Obj* o = g_.Deref(v);
    if (!o || o->isArray || (!enumName.empty() && g_.ClassName(*o) != enumName)) {
      Fail();
      return 0;
    }
    uint32_t hint = 0;
    // value__ is the field in which .NET stores an enum's number.
    const Val* inner = g_.Field(*o, "value__", hint);
    if (!inner || inner->k != VK::I32) {
      Fail();
      return 0;
    }
    return inner->i;
  }
  // A class instance (reference or inline), or nullptr for null; anything else fails.
  const Obj* ObjectOf(const Val& v) {
    if (v.k == VK::Null) return nullptr;
    const Obj* o = g_.Deref(v);
    if (!o) Fail();
    return o;
  }
  // Like ObjectOf, but null fails too, and the class name must match exactly.
  const Obj* Class(const Val& v, std::string_view name) {
    const Obj* o = ObjectOf(v);
    if (!o || o->isArray || g_.ClassName(*o) != name) {
      Fail();
      return nullptr;
    }
    return o;
  }
  // The total runs over all lists, maps and arrays of the record, so many collections within their
  // own limits can still exceed it together.
  bool Budget(size_t n) {
    items_ += n;
    if (items_ > PlayerStatCodec::kMaxTotalItems) return Fail();
    return true;
  }

  // Fields of one instance, zero values for the missing ones.
  struct F {
    Mapper& m;
    const Obj* o;
    uint32_t hint = 0;
    // A null object or an array fails at once. o is then cleared, so later reads give zero values
    // instead of touching it.
    F(Mapper& mapper, const Obj* obj) : m(mapper), o(obj) {
      if (!o || o->isArray) {
        m.Fail();
        o = nullptr;
      }
    }
    // A missing member gives nullptr, which the readers below turn into a default without failing;
    // a member of the wrong type does fail.
    const Val* Get(std::string_view name) { return o ? m.g_.Field(*o, name, hint) : nullptr; }
    int32_t Int(std::string_view n) {
      const Val* v = Get(n);
      return v ? m.Int(*v) : 0;
    }
    bool Bool(std::string_view n) {
      const Val* v = Get(n);
      if (v && v->k != VK::Bool) m.Fail();
      return v && v->k == VK::Bool && v->i != 0;
    }
    float Float(std::string_view n) {
      const Val* v = Get(n);
      if (v && v->k != VK::F32) m.Fail();
      return v && v->k == VK::F32 ? v->f : 0.0f;
    }
    ::DateTime Date(std::string_view n) {
      const Val* v = Get(n);
      if (v && v->k != VK::Date) m.Fail();
      return v && v->k == VK::Date ? ::DateTime::FromBinaryRaw(v->u) : ::DateTime();
    }
    std::optional<::DateTime> NullableDate(std::string_view n) {
      const Val* v = Get(n);
      if (!v || v->k == VK::Null) return std::nullopt;
      if (v->k != VK::Date) {
        m.Fail();
        return std::nullopt;
      }
      return ::DateTime::FromBinaryRaw(v->u);
    }
    std::string_view Dec(std::string_view n) {
      const Val* v = Get(n);
      if (!v) return "0";
      if (v->k != VK::Dec) {
        m.Fail();
        return "0";
      }
      return std::string_view(v->s, v->len);
    }
    // The empty name skips the class check, so any record with an Int32 value__ will do here. List
    // elements and map keys are checked by name.
    int32_t Enum(std::string_view n) {
      const Val* v = Get(n);
      return v ? m.EnumOf(*v, {}) : 0;
    }
    const Obj* Ref(std::string_view n) {
      const Val* v = Get(n);
      return v ? m.ObjectOf(*v) : nullptr;
    }
  };

  // Null returns false without failing, so a null collection reads as an empty one. Only the start
  // of the name is compared, as the type arguments follow it.
  bool Collection(const Obj* o, std::string_view prefix) {
    if (!o) return false;
    if (o->isArray || g_.ClassName(*o).substr(0, prefix.size()) != prefix) return Fail();
    return true;
  }

  // The single-dimension array behind a member, or nullptr (and maybe a failure).
  const Obj* ArrayOf(const Obj* o) {
    if (o && !o->isArray) {
      Fail();
      return nullptr;
    }
    return o;
  }

  template <class K, class V, class Fn>
  Dictionary<K, V> Map(const Obj* dict, std::string_view keyEnum, Fn&& value) {
    Dictionary<K, V> out;
    if (!ok || !Collection(dict, "System.Collections.Generic.Dictionary`2[[")) return out;
    F f(*this, dict);
    const Val* versionVal = nullptr;
    {
      // A separate hint leaves the one in f at the start for KeyValuePairs.
      uint32_t hint = 0;
      versionVal = g_.Field(*dict, "Version", hint);
    }
    const Obj* pairs = ArrayOf(f.Ref("KeyValuePairs"));
    // A dictionary without pairs is a valid empty one, and its version is still kept.
    if (!ok || !pairs) {
      if (ok && versionVal) out.SetVersion(Int(*versionVal));
      return out;
    }
    if (pairs->count > PlayerStatCodec::kMaxMapEntries || !Budget(pairs->count)) {
      Fail();
      return out;
    }
    for (uint32_t i = 0; i < pairs->count && ok; ++i) {
      const Obj* kv = ObjectOf(*g_.Element(*pairs, i));
      if (!kv || kv->isArray) {
        Fail();
        break;
      }
      uint32_t hint = 0;
      const Val* key = g_.Field(*kv, "key", hint);
      // Reuses the hint left by "key", so "value" is found at once when it comes next.
      const Val* val = g_.Field(*kv, "value", hint);
      if (!key || !val) {
        Fail();
        break;
      }
      const int32_t k = EnumOf(*key, keyEnum);
      V v = value(*val);
      // Checked before Add, so a zero value left by a failed read does not enter the map.
      if (!ok) break;
      if (!out.Add(static_cast<K>(k), std::move(v))) Fail();
    }
    // Set after the entries, so that the stored number stands whatever the Adds did to the
    // version.
    if (ok && versionVal) out.SetVersion(Int(*versionVal));
    return out;
  }

  // First _size items of a List<T>.
  template <class Each>
  void Items(const Obj* list, Each&& each) {
    if (!ok || !Collection(list, "System.Collections.Generic.List`1[[")) return;
    F f(*this, list);
    const Obj* items = f.Ref("_items");
    const int32_t size = f.Int("_size");
    if (!ok) return;
    const Obj* arr = ArrayOf(items);
    if (!ok) return;
    // The array is the list's capacity and may be longer than _size: with 4 slots and _size 3 the
    // last is ignored. A null array goes only with _size 0, which also keeps arr from being used
    // when null below.
    const uint32_t all = arr ? arr->count : 0;
    if (size < 0 || static_cast<uint32_t>(size) > all) {
      Fail();
      return;
    }
    if (static_cast<size_t>(size) > PlayerStatCodec::kMaxListItems || !Budget(static_cast<size_t>(size))) {
      Fail();
      return;
    }
    for (int32_t i = 0; i < size && ok; ++i) each(*g_.Element(*arr, static_cast<uint32_t>(i)));
  }

  std::vector<int32_t> IntList(const Obj* list) {
    std::vector<int32_t> out;
    Items(list, [&](const Val& v) { out.push_back(Int(v)); });
    return out;
  }

  template <class E>
  std::vector<E> EnumList(const Obj* list, std::string_view enumName) {
    std::vector<E> out;
    Items(list, [&](const Val& v) { out.push_back(static_cast<E>(EnumOf(v, enumName))); });
    return out;
  }

  Ulimf Amount(const Obj* o) {
    Ulimf u;
    if (!ok || !o) return u;
    if (o->isArray || g_.ClassName(*o) != "Ulimf") {
      Fail();
      return u;
    }
    F f(*this, o);
    const Obj* list = f.Ref("intList");
    const std::string_view text = f.Dec("remainder");
    // Drops whatever a default Ulimf starts with, so that just the stored groups remain.
    u.intList.clear();
    size_t groups = 0;
    Items(list, [&](const Val& v) {
      // Counted before the push, so the list cannot grow past the limit; the failure also ends the
      // loop in Items.
      if (++groups > PlayerStatCodec::kMaxUlimfGroups) {
        Fail();
        return;
      }
      u.intList.push_back(Int(v));
    });
    if (!ok) return u;
    // A null or missing list becomes the single group 0, while a list that is present but empty
    // stays empty.
    if (!list) u.intList.push_back(0);
    std::optional<Decimal> rem = Decimal::TryParse(text);
    if (!rem) {
      Fail();
      return u;
    }
    u.remainder = *rem;
    return u;
  }

  // Reads one field of the record or of one of its classes.
  struct Members {
    // VisitFields calls Field with each member, and the overload for the member's type picks the
    // reader. A new field type needs an overload here.
    Mapper& m;
    F& f;

    void Field(std::string_view name, int32_t& x) { x = f.Int(name); }
    void Field(std::string_view name, bool& x) { x = f.Bool(name); }
    void Field(std::string_view name, float& x) { x = f.Float(name); }
    void Field(std::string_view name, ::DateTime& x) { x = f.Date(name); }
    void Field(std::string_view name, std::optional<::DateTime>& x) { x = f.NullableDate(name); }
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& x) { x = static_cast<E>(f.Enum(name)); }
    void Field(std::string_view name, Ulimf& x) { x = m.Amount(f.Ref(name)); }
    void Field(std::string_view name, std::vector<int32_t>& x) { x = m.IntList(f.Ref(name)); }
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, std::vector<E>& x) { x = m.EnumList<E>(f.Ref(name), kDotNetName<E>); }
    void Field(std::string_view name, std::optional<std::vector<HomingPigeon>>& x) { x = m.Pigeons(f.Ref(name)); }
    template <class K, class V>
    void Field(std::string_view name, Dictionary<K, V>& x) {
      // Int32 values are read directly, others as instances of V's class. A null instance fails in
      // Class(), and Map then stops before adding it.
      x = m.Map<K, V>(f.Ref(name), kDotNetName<K>, [&](const Val& v) {
        if constexpr (std::is_same_v<V, int32_t>)
          return m.Int(v);
        else
          return m.Instance<V>(m.Class(v, kDotNetName<V>));
      });
    }
  };

  // An instance of one of the record's small classes; null reads as the default one.
  template <class C>
  C Instance(const Obj* o) {
    C s;
    if (!o) return s;
    // Each instance gets its own F, since the hint belongs to one object's member order.
    F f(*this, o);
    Members m{*this, f};
    VisitFields(s, m);
    return s;
  }

  std::optional<std::vector<HomingPigeon>> Pigeons(const Obj* arr) {
    // Null gives nullopt and an empty array an empty vector, so the two stay distinct.
    if (!ok || !arr) return std::nullopt;
    if (!arr->isArray || arr->count > PlayerStatCodec::kMaxPigeons || !Budget(arr->count)) {
      Fail();
      return std::nullopt;
    }
    std::vector<HomingPigeon> out;
    out.reserve(arr->count);
    for (uint32_t i = 0; i < arr->count && ok; ++i)
      out.push_back(Instance<HomingPigeon>(Class(*g_.Element(*arr, i), "HomingPigeon")));
    return out;
  }

  const Parser& g_;
  size_t items_ = 0;
};

}  // namespace

// The mapper borrows from the parser, so both live to the end of this function. A record that
// failed halfway is destroyed here and not handed out.
std::unique_ptr<PlayerStat> PlayerStatReader::Read(std::span<const uint8_t> bytes) {
  Parser parser(bytes);
  if (!parser.Run()) return nullptr;
  auto record = std::make_unique<PlayerStat>();
  Mapper mapper(parser);
  if (!mapper.Root(*record)) return nullptr;
  return record;
}

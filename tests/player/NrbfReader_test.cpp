// The reader on hand-made streams: the forms .NET may write that the game's own records do not
// show, and hostile input, which must end in a clean error.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "player/NrbfDocument.h"
#include "player/NrbfDotNet.h"

namespace {

namespace dn = nrbf::dotnet;

// Little builder for stream bytes.
struct Bytes {
  // Each call appends to v and returns *this, so a chain reads in stream order. Nothing is
  // checked, which is what lets the tests build broken streams.
  std::vector<uint8_t> v;
  Bytes& u8(int b) {
    v.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  Bytes& i32(int64_t x) {
    // Lowest byte first, as the format requires: 0x2A becomes 2A 00 00 00, and -1 becomes four FF
    // bytes.
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * i)));
    return *this;
  }
  Bytes& str(const std::string& s) {
    // The format stores lengths seven bits to a byte with the top bit meaning that more follow, so
    // a single byte is right only up to 127.
    u8(static_cast<int>(s.size()));  // short strings only
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  // Record kind 0, then the root's object id, a header id of -1 and format version 1.0.
  Bytes& header(int root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(int id, const std::string& name = "Game") { return u8(12).i32(id).str(name); }
  // ClassWithMembersAndTypes with Int32 members.
  Bytes& intClass(int id, const std::string& name, std::initializer_list<std::string> members, int lib = 2) {
    u8(5).i32(id).str(name).i32(static_cast<int>(members.size()));
    for (auto& m : members) str(m);
    // All the type bytes come first (0 is primitive), then the extra type information for each
    // member (8 is Int32), then the library id. The member values are not written here; the caller
    // appends them in order.
    for (size_t i = 0; i < members.size(); ++i) u8(0);
    for (size_t i = 0; i < members.size(); ++i) u8(8);
    return i32(lib);
  }
  // ClassWithMembersAndTypes whose members are all typed Object (values are records).
  Bytes& objClass(int id, const std::string& name, std::initializer_list<std::string> members, int lib = 2) {
    u8(5).i32(id).str(name).i32(static_cast<int>(members.size()));
    for (auto& m : members) str(m);
    // Type 2, Object, has no extra information, so the library id follows at once.
    for (size_t i = 0; i < members.size(); ++i) u8(2);
    return i32(lib);
  }
  Bytes& ref(int id) { return u8(9).i32(id); }
  Bytes& end() { return u8(11); }
};

nrbf::Result<nrbf::Document> Read(const Bytes& b, const nrbf::ReadLimits& limits = {}) {
  return nrbf::Read(b.v, limits);
}

TEST(NrbfReader, ForwardReferencesNestedLibrariesAndNegativeMetadataIds) {
  Bytes b;
  b.header().library(2);
  b.objClass(1, "Root", {"a", "b", "c", "d"});
  b.ref(5);                                                                                      // a: forward reference
  // A library record may stand right before the value that needs it. The class has the single
  // field value__, which is how .NET stores an enum, so f.Enum reads 7 from it.
  b.library(3, "Other").u8(5).i32(-4).str("E").i32(1).str("value__").u8(0).u8(8).i32(3).i32(7);  // b: inline, lib 3
  // Object -6 borrows the class layout of -4, so only its value, 9, follows.
  b.u8(1).i32(-6).i32(-4).i32(9);            // c: ClassWithId on the negative id
  // The second word holds the upper half: its top two bits, 01, mean Utc, and the remaining bits
  // leave 0x2A, or 42, ticks.
  b.u8(8).u8(13).i32(0x2A).i32(0x40000000);  // d: a boxed DateTime, Utc
  // Object 5 arrives only after the root is complete, so member a can be resolved only at this
  // point or later.
  b.intClass(5, "Leaf", {"x"}).i32(-3);
  b.end();
  auto doc = Read(b);
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  dn::Problems p;
  dn::Fields f(doc->root, p, "Root");
  const nrbf::Object* leaf = f.Ref("a");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->className, "Leaf");
  EXPECT_EQ(dn::Fields(leaf, p, "leaf").Int("x"), -3);
  EXPECT_EQ(f.Enum("b"), 7);
  EXPECT_EQ(doc->root->Get("b")->AsObject()->library, "Other");
  EXPECT_EQ(f.Enum("c"), 9);
  EXPECT_EQ(doc->root->Get("c")->AsObject()->className, "E");
  auto d = f.NullableDateTime("d");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(d->Ticks(), 0x2A);
  EXPECT_TRUE(p.ok()) << p.first();
}

TEST(NrbfReader, NullRunsFillArraysAndWriteBackAsRuns) {
  Bytes b;
  b.header().library(2);
  b.objClass(1, "Root", {"list"}).ref(2);
  // The pieces below must add up to the array length: 300 + 1 + 200 + 1 + 98 = 600. The int
  // therefore lands at index 300 and the nulls after it fill 301 to 599.
  b.u8(16).i32(2).i32(600);  // object[600]
  b.u8(14).i32(300);         // 300 nulls
  b.u8(8).u8(8).i32(5);      // a boxed int
  // Kind 13 has a one-byte count, kind 14 a 32-bit one, and kind 10 stands for a single null.
  b.u8(13).u8(200);          // 200 nulls
  b.u8(10);                  // one null
  b.u8(13).u8(98);           // 98 nulls
  b.end();
  auto doc = Read(b);
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  const nrbf::Object* arr = doc->root->Get("list")->AsObject();
  ASSERT_EQ(arr->elements.size(), 600u);
  EXPECT_TRUE(arr->elements[299].IsNull());
  EXPECT_EQ(*arr->elements[300].As<int32_t>(), 5);
  EXPECT_TRUE(arr->elements[599].IsNull());
  auto out = nrbf::Write(*doc);
  ASSERT_TRUE(out.ok());
  // The 299 nulls after the int are one run now.
  Bytes expect;
  // The input numbers both the library and the array 2, which the reader keeps apart; the writer
  // counts on and gives the array 3. The last run, 200 + 1 + 98 = 299, does not fit in one byte,
  // so it takes kind 14.
  expect.header().library(2).objClass(1, "Root", {"list"}).ref(3);
  expect.u8(16).i32(3).i32(600).u8(14).i32(300).u8(8).u8(8).i32(5).u8(14).i32(299).end();
  EXPECT_EQ(*out, expect.v);
}

TEST(NrbfReader, StringsAreSharedByReference) {
  Bytes b;
  b.header().library(2);
  b.objClass(1, "Root", {"s", "t"});
  b.u8(6).i32(4).str("hello");
  b.ref(4);
  b.end();
  auto doc = Read(b);
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  EXPECT_EQ(*doc->root->Get("t")->As<std::string>(), "hello");
  auto out = nrbf::Write(*doc);
  ASSERT_TRUE(out.ok());
  Bytes expect;
  // The string's id changes from 4 to 3, the next free number after root and library, and the
  // reference follows it.
  expect.header().library(2).objClass(1, "Root", {"s", "t"}).u8(6).i32(3).str("hello").ref(3).end();
  EXPECT_EQ(*out, expect.v);
}

// A file that cannot be opened gives an empty vector, which the checks in the tests then catch.
std::vector<uint8_t> Seed(const std::string& name) {
  std::ifstream f(std::string(SANDREACH_SOURCE_DIR) + "/tests/player/fuzz/corpus/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Written by .NET for a class with string members: repeated strings, one nested in an inner
// object, one in an object slot, and a string[] with a repeat and a null (written by the peer
// tests/player/peer/Strings.cs; player.DotnetStringsSeedIsWhatMonoWrites keeps the two equal).
TEST(NrbfReader, StringIdsAreCountedAsDotNetCountsThem) {
  const std::vector<uint8_t> theirs = Seed("dotnet_strings.bin");
  auto doc = nrbf::Read(theirs);
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  EXPECT_EQ(*doc->root->Get("c")->As<std::string>(), "x");
  EXPECT_EQ(*doc->root->Get("o")->As<std::string>(), "z");
  auto out = nrbf::Write(*doc);
  ASSERT_TRUE(out.ok());
  // A string numbered differently from .NET would change the ids after it, so comparing all the
  // bytes covers the whole count.
  EXPECT_EQ(*out, theirs);
}

TEST(NrbfReader, EveryTruncationOfARealRecordIsACleanError) {
  const std::vector<uint8_t> record = Seed("late.bin");
  ASSERT_GT(record.size(), 10000u);
  ASSERT_TRUE(nrbf::Read(record).ok());
  // Tries each length up to 2000 and then every 97th, because each try parses again from the
  // start. The full length is left out, as it is the one that must succeed.
  for (size_t n = 0; n < record.size(); n += (n < 2000 ? 1 : 97)) {
    auto doc = nrbf::Read(std::span(record.data(), n));
    ASSERT_FALSE(doc.ok()) << n;
    EXPECT_FALSE(doc.error().message.empty());
  }
}

// A case without its own limits runs with the reader's defaults.
struct Hostile {
  const char* name;
  Bytes bytes;
  const char* error;  // part of the expected message
  nrbf::ReadLimits limits = {};
};

nrbf::ReadLimits Limits(size_t objects) {
  nrbf::ReadLimits l;
  l.maxObjects = objects;
  return l;
}

// Builds a chain in which each object is the only member of the one before, with ids -2, -3 and so
// on so that none repeats. The null after the loop fills the innermost member.
Bytes Nested(int depth) {
  Bytes b;
  b.header().library(2).objClass(1, "Root", {"v"});
  for (int i = 0; i < depth; ++i) b.u8(5).i32(-2 - i).str("N").i32(1).str("v").u8(2).i32(2);
  b.u8(10);
  return b.end();
}

TEST(NrbfReader, HostileInputGivesCleanErrors) {
  // Each stream is well formed up to the fault it is named for, so the expected message shows
  // which check stopped it. In "huge string length" the bytes FF FF FF FF 07 decode to 28 one-bits
  // plus 7 << 28, that is 0x7FFFFFFF. In "reference cycle" object 1 points to 2 and 2 back to 1.
  // The last case holds three objects under a limit of two.
  const Hostile cases[] = {
      {"empty", Bytes{}, "unexpected end"},
      {"not a stream", Bytes{}.u8(5).i32(1), "not a binary-formatter stream"},
      {"other version", Bytes{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "unsupported"},
      {"bad record kind", Bytes{}.header().u8(0x20), "bad record type"},
      {"value record at top level", Bytes{}.header().ref(1).end(), "top level"},
      {"no message end", Bytes{}.header().library(2).intClass(1, "R", {"x"}).i32(1), "unexpected end"},
      {"data after the end", Bytes{}.header().library(2).intClass(1, "R", {"x"}).i32(1).end().u8(0), "after the end"},
      {"huge string length", Bytes{}.header().u8(12).i32(2).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07),
       "string too long"},
      {"string past the data", Bytes{}.header().u8(12).i32(2).u8(100).u8('a'), "unexpected end"},
      {"huge primitive array", Bytes{}.header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8), "too long"},
      {"primitive array past the data", Bytes{}.header().u8(15).i32(1).i32(1000).u8(8).i32(1), "unexpected end"},
      {"huge member count", Bytes{}.header().library(2).u8(5).i32(1).str("R").i32(0x7FFFFFFF), "too many members"},
      {"negative member count", Bytes{}.header().library(2).u8(5).i32(1).str("R").i32(-1), "negative"},
      {"huge null run", Bytes{}.header().u8(16).i32(1).i32(2).u8(14).i32(0x7FFFFFFF).end(), "past the end"},
      {"null run in a member", Bytes{}.header().library(2).objClass(1, "R", {"x"}).u8(13).u8(3).end(),
       "outside an array"},
      {"reference never defined", Bytes{}.header().library(2).objClass(1, "R", {"x"}).ref(7).end(),
       "undefined object id 7"},
      {"reference cycle", Bytes{}.header().library(2).objClass(1, "R", {"x"}).ref(2).u8(1).i32(2).i32(1).ref(1).end(),
       "cycle"},
      {"self reference", Bytes{}.header().library(2).objClass(1, "R", {"x"}).ref(1).end(), "cycle"},
      {"duplicate id", Bytes{}.header().library(2).intClass(1, "R", {"x"}).i32(1).intClass(1, "S", {"y"}).i32(2).end(),
       "duplicate object id 1"},
      {"duplicate library", Bytes{}.header().library(2).library(2).end(), "duplicate library"},
      {"unknown library", Bytes{}.header().intClass(1, "R", {"x"}, 9).i32(1).end(), "unknown library id 9"},
      {"metadata never defined", Bytes{}.header().u8(1).i32(1).i32(44).end(), "metadata id 44 not defined"},
      {"root missing", Bytes{}.header(3).library(2).intClass(1, "R", {"x"}).i32(1).end(), "root object 3 not found"},
      {"bad primitive type", Bytes{}.header().library(2).objClass(1, "R", {"x"}).u8(8).u8(4).end(),
       "bad primitive type"},
      {"exponent decimal", Bytes{}.header().library(2).objClass(1, "R", {"x"}).u8(8).u8(5).str("1.0E+02").end(),
       "bad decimal"},
      {"nesting bomb", Nested(200), "nesting too deep"},
      {"objects over the limit",
       Bytes{}
           .header()
           .library(2)
           .intClass(1, "R", {"x"})
           .i32(1)
           .u8(1)
           .i32(2)
           .i32(1)
           .i32(2)
           .u8(1)
           .i32(3)
           .i32(1)
           .i32(3)
           .end(),
       "too many objects", Limits(2)},
  };
  for (const Hostile& c : cases) {
    auto doc = Read(c.bytes, c.limits);
    ASSERT_FALSE(doc.ok()) << c.name;
    // Only a part of the message is compared, so its wording can grow around that part.
    EXPECT_NE(doc.error().message.find(c.error), std::string::npos) << c.name << ": " << doc.error().message;
  }
  // Within the limits the same shapes read.
  EXPECT_TRUE(Read(Nested(50)).ok());
}

TEST(NrbfReader, InputOverTheSizeLimitIsRefusedUpFront) {
  nrbf::ReadLimits limits;
  limits.maxBytes = 100;
  // One byte over the limit. The zeros are no valid stream either, so getting the size message
  // shows that the length is checked before the contents.
  std::vector<uint8_t> big(101, 0);
  auto doc = nrbf::Read(big, limits);
  ASSERT_FALSE(doc.ok());
  EXPECT_NE(doc.error().message.find("larger than"), std::string::npos);
}

}  // namespace

#pragma once
// Record kinds of the binary-formatter stream, shared by the reader and the writer.
#include <cstdint>

namespace nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

// Size in bytes of a primitive written raw; 0 for the variable-length ones (Decimal, Char) and
// for values that are not primitives on the wire.
inline int PrimitiveSize(uint8_t p) {
  switch (p) {
    case 1:
    case 2:
    case 10: return 1;  // Boolean, Byte, SByte
    case 7:
    case 14: return 2;  // Int16, UInt16
    case 8:
    case 11:
    case 15: return 4;  // Int32, Single, UInt32
    case 6:
    case 9:
    case 12:
    case 13:
    case 16: return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
    default: return 0;
  }
}

inline bool IsWirePrimitive(uint8_t p) {
  return PrimitiveSize(p) != 0 || p == 3 || p == 5;  // Char and Decimal too
}

}  // namespace nrbf

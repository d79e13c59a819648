#pragma once
// The player record <-> its binary-formatter stream. Class and field names, field order and the
// shapes of maps, lists, arrays, enums, date-times and decimals are those the record has always
// been stored with (a .NET program whose classes live in the assembly "Assembly-CSharp"), so
// records from earlier installations load and records we write load there.
//
// Stored bytes are outside input: the stream reader bounds sizes and nesting, and this mapping
// refuses anything that is not shaped like a record (wrong member kinds, wrong classes, absurd
// counts, duplicate keys) with an error naming the field. A field the bytes do not have (a record
// from before the field existed) reads as its zero value.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "player/NrbfDocument.h"
#include "player/PlayerStat.h"

class PlayerStatCodec {
 public:
  static constexpr const char* kRootClassName = "UserData+PlayerStat";

  // Largest collections a record may hold; the game's own records stay far below.
  static constexpr size_t kMaxMapEntries = 1024;
  static constexpr size_t kMaxListItems = 65536;
  static constexpr size_t kMaxPigeons = 1024;
  static constexpr size_t kMaxUlimfGroups = 4096;
  // All map entries, list items and pigeons together: one stored list referenced from many
  // places must not multiply into unbounded memory.
  static constexpr size_t kMaxTotalItems = 1'000'000;

  // An empty slot of the stored record (a .NET array or map may hold null where a class
  // instance belongs): the slot is in the record with its plain default; the holder decides what
  // really goes there.
  struct Gap {
    std::string field;  // "homingPigeonList", "villageState", ...
    int32_t key = 0;    // the map key, or the array index
  };
  struct Decoded {
    std::unique_ptr<PlayerStat> record;
    std::string error;  // empty when record is set
    std::vector<Gap> gaps;
    explicit operator bool() const { return record != nullptr; }
  };

  static nrbf::Document ToDocument(const PlayerStat& record);
  static Decoded FromDocument(const nrbf::Document& doc);

  // Bytes of the stream; empty with *error set if writing failed.
  static std::vector<uint8_t> Encode(const PlayerStat& record, std::string* error = nullptr);
  static Decoded Decode(std::span<const uint8_t> bytes);
  // The same through the general document reader only (Decode's fallback; tests compare them).
  static Decoded DecodeGeneral(std::span<const uint8_t> bytes);
};

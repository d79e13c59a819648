#pragma once
// The record of completed store transactions, kept in the stored settings so that each one is
// granted exactly once, also across a crash or a restart:
//   1. Record() writes the transaction as pending and saves the settings file, before anything
//      is granted. A transaction id already in the journal is refused (a replayed answer).
//   2. The caller grants, then MarkGranted() and saves the grant in the same settings flush (the
//      game's record lives in the same file), so the mark and the grant reach the disk together.
//   3. At the next start Pending() lists what was recorded but never granted.
// One key per transaction: "StoreTxn.<id>" = "<state>|<product>|<utc ticks>".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Store.h"

namespace eng {

class Settings;

class StoreJournal {
 public:
  static constexpr const char* kKeyPrefix = "StoreTxn.";
  enum class RecordResult { Recorded, Replayed, NotSaved, BadId };

  explicit StoreJournal(Settings& settings) : settings_(settings) {}

  // Writes the transaction as pending and flushes it. NotSaved: the file refused the write; the
  // entry stays pending in memory (granting is then up to the caller, and the next good save
  // carries it). BadId: an empty id, or one with a character the key cannot hold.
  RecordResult Record(const StoreTransaction& t);
  // Marks a recorded transaction granted; written by the caller's next settings save.
  void MarkGranted(const std::string& transactionId);
  bool IsKnown(const std::string& transactionId) const;
  bool IsGranted(const std::string& transactionId) const;
  // Recorded and not yet granted, oldest first.
  std::vector<StoreTransaction> Pending() const;

 private:
  Settings& settings_;
};

}  // namespace eng

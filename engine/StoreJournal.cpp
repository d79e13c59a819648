/*
 * Keeps one settings entry per store transaction, moving it from pending to granted. Record saves
 * at once, while MarkGranted only changes the value in memory and leaves the save to its caller.
 * The id lives in the key and the rest in the value, so Pending rebuilds a transaction from both.
 */
#include "engine/StoreJournal.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace eng {

namespace {

constexpr const char* kPending = "pending";
constexpr const char* kGranted = "granted";

// Accepts 1 to 200 printable ASCII characters, without spaces or '|'.
bool GoodId(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) { return c > 32 && c < 127 && c != '|'; });
}

std::string Key(const std::string& id) { return std::string(StoreJournal::kKeyPrefix) + id; }

std::string Entry(const char* state, const StoreTransaction& t) {
  return std::string(state) + "|" + t.product + "|" + std::to_string(t.utcTicks);
}

// Reads "<state>|<product>|<ticks>"; false for anything else.
bool Parse(const std::string& text, std::string& state, StoreTransaction& t) {
  // For "pending|coins|42", a is 7 and b is 13, so the product is the 5 characters from 8 and the
  // ticks are 42.
  const auto a = text.find('|');
  const auto b = a == std::string::npos ? a : text.find('|', a + 1);
  if (b == std::string::npos) return false;
  state = text.substr(0, a);
  t.product = text.substr(a + 1, b - a - 1);
  // std::stoll throws when there is no number or it does not fit, which makes the entry unreadable
  // rather than ending the program.
  try {
    t.utcTicks = std::stoll(text.substr(b + 1));
  } catch (...) {
    return false;
  }
  return state == kPending || state == kGranted;
}

}  // namespace

StoreJournal::RecordResult StoreJournal::Record(const StoreTransaction& t) {
  if (!GoodId(t.id)) {
    Log::Error("store: refused a transaction with the id '" + t.id + "'");
    return RecordResult::BadId;
  }
  // Presence alone counts, whatever the state, so even an entry that cannot be parsed blocks a
  // second grant.
  if (settings_.HasKey(Key(t.id))) {
    Log::Warning("store: transaction " + t.id + " was already recorded; not granted again");
    return RecordResult::Replayed;
  }
  settings_.SetString(Key(t.id), Entry(kPending, t));
  if (!settings_.Save()) {
    Log::Warning("store: transaction " + t.id + " could not be written to the settings file yet");
    return RecordResult::NotSaved;
  }
  return RecordResult::Recorded;
}

void StoreJournal::MarkGranted(const std::string& transactionId) {
  const std::string key = Key(transactionId);
  std::string state;
  StoreTransaction t;
  // An unknown id reads as an empty string, which does not parse, so no entry is created for it.
  if (!Parse(settings_.GetString(key), state, t)) return;
  t.id = transactionId;
  settings_.SetString(key, Entry(kGranted, t));
}

bool StoreJournal::IsKnown(const std::string& transactionId) const { return settings_.HasKey(Key(transactionId)); }

bool StoreJournal::IsGranted(const std::string& transactionId) const {
  std::string state;
  StoreTransaction t;
  return Parse(settings_.GetString(Key(transactionId)), state, t) && state == kGranted;
}

std::vector<StoreTransaction> StoreJournal::Pending() const {
  std::vector<StoreTransaction> out;
  const std::string prefix = kKeyPrefix;
  for (const auto& [key, value] : settings_.Snapshot()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (key.rfind(prefix, 0) != 0) continue;
    const std::string* text = std::get_if<std::string>(&value);
    std::string state;
    StoreTransaction t;
    if (!text || !Parse(*text, state, t)) {
      Log::Warning("store: unreadable journal entry " + key + " left as it is");
      continue;
    }
    if (state != kPending) continue;
    t.id = key.substr(prefix.size());
    out.push_back(t);
  }
  // Entries with equal ticks keep the key order of the snapshot's map.
  std::stable_sort(out.begin(), out.end(),
                   [](const StoreTransaction& a, const StoreTransaction& b) { return a.utcTicks < b.utcTicks; });
  return out;
}

}  // namespace eng

#include "engine/Settings.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Log.h"

namespace eng {

namespace {

// No single value of ours comes near this; it stops a damaged or foreign file from making us
// allocate without bound.
constexpr int kMaxValueBytes = 64 * 1024 * 1024;

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt != nullptr; }
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

Settings::Settings(std::string path, Open mode) : path_(std::move(path)) {
  if (path_.empty()) {
    error_ = "no settings file (values kept in memory only)";
    return;
  }
  std::error_code ec;
  const bool existed = std::filesystem::is_regular_file(path_, ec);
  if (mode == Open::ExistingOnly && !existed) {
    error_ = "no such settings file: " + path_;
    return;
  }
  if (mode == Open::ReadOnly) {
    if ((!existed || !OpenReadOnly()) && error_.empty()) error_ = "settings file " + path_ + " cannot be read";
    saveProblem_ = "the settings file " + path_ + " is open for reading only";
    return;
  }
  if (OpenWritable(mode, lockWaitMs_)) return;
  if (fault_ == Fault::NotADatabase) return;  // the caller decides; nothing of it is read
  // Locked past the wait, or not writable: the stored values are still the player's, so they are
  // read as they are and the file is left alone until it can be written again.
  const std::string why = error_;
  values_.clear();
  if (existed && OpenReadOnly()) {
    error_ = why;
    retryWritable_ = true;
    saveProblem_ = why + " (the stored values are read; changes cannot be saved until it can be written)";
    return;
  }
  error_ = why;
  values_.clear();
  // A file that was never there holds nothing to lose: creating it may be tried again. A file
  // we could not read at all must not be replaced by what this run makes.
  retryWritable_ = !existed;
  saveProblem_ = existed ? why + " (it could not be read either; nothing will be saved this run)" : why;
}

Settings::~Settings() {
  if (db_) sqlite3_close(db_);
}

namespace {

Settings::Fault FaultOf(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Settings::Fault::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Settings::Fault::Locked;
    default: return Settings::Fault::CannotWrite;
  }
}

}  // namespace

bool Settings::OpenWritable(Open mode, int lockWaitMs) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == Open::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
  auto failWith = [&](int code, const std::string& what) {
    fault_ = FaultOf(code);
    if (fault_ == Fault::NotADatabase) return Fail("settings file " + path_ + " is not a settings database");
    if (fault_ == Fault::Locked) return Fail("settings file " + path_ + " is held locked by another program");
    return Fail(what);
  };
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return failWith(rc, "cannot open settings file " + path_);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  // Another program (a backup, a viewer) may hold the file for a moment: SQLite retries for us.
  sqlite3_busy_timeout(db_, lockWaitMs);
  if (sqlite3_db_readonly(db_, "main") == 1)
    return failWith(SQLITE_READONLY, "settings file " + path_ + " cannot be written (read-only file or place)");
  // Write-ahead log: a commit is one append and one wait for the disk (FULL waits at every
  // commit, which is what makes a save survive a power loss); an interrupted commit is simply
  // not there when the file is next opened. The log is folded back into the file on close.
  if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL"))
    return failWith(sqlite3_extended_errcode(db_), "settings file " + path_ + " cannot be written");
  if (mode == Open::CreateIfMissing &&
      !Exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)"))
    return failWith(sqlite3_extended_errcode(db_), "settings file " + path_ + " cannot be written");
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check) return failWith(sqlite3_extended_errcode(db_), "settings file " + path_ + " cannot be checked");
    if (sqlite3_step(check.stmt) != SQLITE_ROW)
      return failWith(sqlite3_extended_errcode(db_), "settings file " + path_ + " cannot be checked");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (!verdict || std::string(verdict) != "ok") {
      fault_ = Fault::NotADatabase;
      return Fail("settings file " + path_ + " fails its integrity check");
    }
  }
  if (!LoadAll()) {
    if (fault_ == Fault::None) fault_ = Fault::CannotWrite;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  fault_ = Fault::None;
  return true;
}

bool Settings::OpenReadOnly() {
  // First as a reader beside others; where even that needs to write (the shared-memory file of
  // the write-ahead log on a full disk or a read-only folder), as an unchanging file.
  const std::string uri = "file:" + path_ + "?immutable=1";
  for (int attempt = 0; attempt < 2; ++attempt) {
    values_.clear();
    skipped_.clear();
    foreign_.clear();
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (attempt == 1 ? SQLITE_OPEN_URI : 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(attempt == 0 ? path_.c_str() : uri.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      continue;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_busy_timeout(db, 200);
    db_ = db;
    const std::string keepError = error_;
    const Fault keepFault = fault_;
    readOnly_ = true;
    if (LoadAll()) {
      error_ = keepError;
      fault_ = keepFault;
      return true;
    }
    readOnly_ = false;
    error_ = keepError;
    fault_ = keepFault;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  values_.clear();
  return false;
}

bool Settings::TryReopenWritable() {
  // The values in memory (with the changes since) are the ones to write; only the connection is
  // opened again, with a short wait, as this runs on a save.
  std::error_code ec;
  if (db_ == nullptr && std::filesystem::exists(path_, ec)) {
    // The file appeared after we started without it: we never read it, so it is not ours to write.
    retryWritable_ = false;
    return false;
  }
  sqlite3* keep = db_;
  auto values = std::move(values_);
  auto skipped = std::move(skipped_);
  auto foreign = std::move(foreign_);
  const Fault keepFault = fault_;
  const std::string keepError = error_;
  db_ = nullptr;
  const bool ok = OpenWritable(Open::CreateIfMissing, 200);
  values_ = std::move(values);
  skipped_ = std::move(skipped);
  foreign_ = std::move(foreign);
  if (!ok) {
    if (db_) sqlite3_close(db_);
    db_ = keep;
    fault_ = keepFault;
    error_ = keepError;
    return false;
  }
  if (keep) sqlite3_close(keep);
  readOnly_ = false;
  return true;
}

bool Settings::Fail(const std::string& what) {
  error_ = what;
  if (db_) {
    if (sqlite3_errcode(db_) != SQLITE_OK) error_ += std::string(": ") + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  return false;
}

bool Settings::LoadAll() {
  // Row by row: a value over the size limit is named and skipped, and the rest still load. Sizes
  // come from the incremental-blob handle, which does not read the value.
  Statement rows(db_, "SELECT rowid FROM settings");
  if (!rows) {
    if (readOnly_ && (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR) return true;  // no table: no settings
    fault_ = FaultOf(sqlite3_extended_errcode(db_));
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR) fault_ = Fault::NotADatabase;
    return Fail("settings file " + path_ + " holds no settings table");
  }
  Statement one(db_, "SELECT key, value FROM settings WHERE rowid = ?1");
  if (!one) return Fail("settings file " + path_ + " is not readable");
  auto blobBytes = [&](const char* column, sqlite3_int64 rowid) -> int64_t {
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db_, "main", "settings", column, rowid, 0, &blob) != SQLITE_OK) {
      sqlite3_blob_close(blob);
      return 0;  // not text or blob: small by nature
    }
    const int64_t n = sqlite3_blob_bytes(blob);
    sqlite3_blob_close(blob);
    return n;
  };
  int rc;
  while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
    const sqlite3_int64 rowid = sqlite3_column_int64(rows.stmt, 0);
    const int64_t keyBytes = blobBytes("key", rowid);
    const int64_t valueBytes = blobBytes("value", rowid);
    if (keyBytes + valueBytes > kMaxValueBytes) {
      std::string key;
      sqlite3_blob* blob = nullptr;
      if (keyBytes <= 4096 && sqlite3_blob_open(db_, "main", "settings", "key", rowid, 0, &blob) == SQLITE_OK) {
        key.resize(static_cast<size_t>(keyBytes));
        if (sqlite3_blob_read(blob, key.data(), static_cast<int>(keyBytes), 0) != SQLITE_OK) key.clear();
      }
      sqlite3_blob_close(blob);
      if (key.empty()) key = "(a key of " + std::to_string(keyBytes) + " bytes)";
      skipped_[key] = valueBytes;
      continue;
    }
    sqlite3_reset(one.stmt);
    sqlite3_bind_int64(one.stmt, 1, rowid);
    const int step = sqlite3_step(one.stmt);
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    if (sqlite3_column_type(one.stmt, 0) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(one.stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(one.stmt, 0)));
    const int kind = sqlite3_column_type(one.stmt, 1);
    switch (kind) {
      case SQLITE_INTEGER: values_[key] = static_cast<int64_t>(sqlite3_column_int64(one.stmt, 1)); break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(one.stmt, 1));
        values_[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(one.stmt, 1)));
        break;
      }
      default:
        foreign_[key] = kind;  // other kinds are not ours; leave them in the file untouched
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    values_.clear();
    skipped_.clear();
    foreign_.clear();
    fault_ = FaultOf(sqlite3_extended_errcode(db_));
    return Fail("settings file " + path_ + " is not readable");
  }
  return true;
}

void Settings::BlockSaving(const std::string& why) {
  retryWritable_ = false;
  saveProblem_ = why;
}

Event<const Settings&>& Settings::SavingChanged() {
  static Event<const Settings&> event;
  return event;
}

void Settings::NoteSaveProblem(const std::string& why) {
  const bool first = saveProblem_.empty();
  saveProblem_ = why;
  if (first) TellSaveProblem();
}

void Settings::TellSaveProblem() {
  Log::Error("Progress cannot be saved: " + saveProblem_);
  SavingChanged().Invoke(*this);
}

void Settings::NoteSaveWorks() {
  if (saveProblem_.empty()) return;
  saveProblem_.clear();
  Log::Info("Saving works again: " + path_);
  SavingChanged().Invoke(*this);
}

void Settings::Forget(const std::string& key) {
  skipped_.erase(key);
  foreign_.erase(key);
}

void Settings::MoveKey(const std::string& from, const std::string& to) {
  if (from == to) return;
  if (auto it = values_.find(from); it != values_.end()) {
    values_[to] = it->second;
    values_.erase(from);
    dirty_[from] = true;
    dirty_[to] = true;
    Forget(to);
    return;
  }
  const bool skipped = skipped_.count(from) != 0;
  const bool foreign = foreign_.count(from) != 0;
  if (!skipped && !foreign) return;
  if (skipped) skipped_[to] = skipped_[from];
  if (foreign) foreign_[to] = foreign_[from];
  Forget(from);
  values_.erase(to);
  dirty_.erase(to);
  moves_.emplace_back(from, to);
}

void Settings::SetBusyTimeoutMs(int ms) {
  if (db_) sqlite3_busy_timeout(db_, ms);
}

bool Settings::HasKey(const std::string& key) const {
  return values_.count(key) != 0 || skipped_.count(key) != 0 || foreign_.count(key) != 0;
}

bool Settings::IsString(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

bool Settings::IsInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int64_t>(it->second);
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* v = std::get_if<int64_t>(&it->second)) {
    if (*v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max()) return static_cast<int>(*v);
  }
  return defaultValue;
}

void Settings::SetString(const std::string& key, std::string value) {
  Forget(key);
  values_[key] = std::move(value);
  dirty_[key] = true;
}

void Settings::SetInt(const std::string& key, int value) {
  Forget(key);
  values_[key] = static_cast<int64_t>(value);
  dirty_[key] = true;
}

void Settings::DeleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_[key] = true;
}

bool Settings::Save() {
  if (!db_ || readOnly_) {
    if (path_.empty()) {
      if (error_.empty()) error_ = "settings file is not open";
      return false;
    }
    // Space may have been freed or the folder made writable since: try again at every save.
    if (!retryWritable_ || !TryReopenWritable()) {
      if (!saveProblem_.empty())
        error_ = saveProblem_;
      else if (error_.empty())
        error_ = "settings file is not open";
      NoteSaveProblem(error_);
      return false;
    }
  }
  if (dirty_.empty() && moves_.empty()) {
    NoteSaveWorks();
    return true;
  }
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    error_ = std::string("cannot start saving settings: ") + sqlite3_errmsg(db_);
    NoteSaveProblem(error_);
    return false;
  }
  bool ok = true;
  {
    Statement upsert(db_,
                     "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement erase(db_, "DELETE FROM settings WHERE key = ?1");
    Statement move(db_, "UPDATE settings SET key = ?2 WHERE key = ?1");
    ok = upsert && erase && move;
    // Renames first: a value set under the old key afterwards is a new row. Renaming rewrites
    // the row, so an oversized one is let through for just this (it is never held by us).
    if (!moves_.empty()) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, std::numeric_limits<int>::max());
    for (auto it = moves_.begin(); ok && it != moves_.end(); ++it) {
      sqlite3_reset(move.stmt);
      sqlite3_bind_text(move.stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      sqlite3_bind_text(move.stmt, 2, it->second.data(), static_cast<int>(it->second.size()), SQLITE_STATIC);
      ok = sqlite3_step(move.stmt) == SQLITE_DONE;
    }
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      const std::string& key = it->first;
      auto value = values_.find(key);
      sqlite3_stmt* st = value == values_.end() ? erase.stmt : upsert.stmt;
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (value != values_.end()) {
        if (const auto* s = std::get_if<std::string>(&value->second)) {
          sqlite3_bind_text64(st, 2, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
          sqlite3_bind_int64(st, 2, std::get<int64_t>(value->second));
        }
      }
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
  }
  if (ok) ok = Exec(db_, "COMMIT");
  if (!ok) {
    error_ = std::string("cannot save settings: ") + sqlite3_errmsg(db_);
    Exec(db_, "ROLLBACK");
    NoteSaveProblem(error_);
    return false;
  }
  dirty_.clear();
  moves_.clear();
  NoteSaveWorks();
  return true;
}

// ---- the game's instance ----

namespace {
std::string g_path;
std::unique_ptr<Settings> g_owned;
Settings* g_installed = nullptr;
}  // namespace

void SetSettingsPath(const std::string& path) {
  g_path = path;
  g_owned.reset();
}

Settings& GetSettings() {
  if (g_installed) return *g_installed;
  if (!g_owned) {
    g_owned = std::make_unique<Settings>(g_path);
    std::error_code ec;
    if (g_owned->fault() == Settings::Fault::NotADatabase && std::filesystem::is_regular_file(g_path, ec)) {
      // Only a file that is no settings database at all is put aside, never overwritten, and the
      // game starts on a fresh one. A passing fault (a lock, a full disk) never gets here.
      const std::string why = g_owned->Error();
      std::string aside = g_path + ".unreadable";
      for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = g_path + ".unreadable" + std::to_string(n);
      g_owned.reset();
      std::filesystem::rename(g_path, aside, ec);
      if (!ec) {
        Log::Error(why + "; it is kept aside as " + aside + " and a new settings file is started");
        // Its write-ahead log goes with it, so it can never be replayed into the new file.
        for (const char* suffix : {"-wal", "-shm"}) {
          std::error_code walError;
          if (!std::filesystem::exists(g_path + suffix, walError)) continue;
          std::filesystem::rename(g_path + suffix, aside + suffix, walError);
          if (walError) std::filesystem::remove(g_path + suffix, walError);
        }
        g_owned = std::make_unique<Settings>(g_path);
      } else {
        // It stays where it is, untouched: nothing of this run may replace it.
        Log::Error(why + "; it could not be put aside (" + ec.message() + "), so it is left as it is");
        g_owned = std::make_unique<Settings>(g_path, Settings::Open::ReadOnly);
        g_owned->BlockSaving("the settings file " + g_path +
                             " could not be read or put aside; nothing will be saved this run");
      }
    }
    if (!g_owned->SaveProblem().empty()) {
      g_owned->TellSaveProblem();
    } else if (g_owned->IsReadOnly()) {
      Log::Error("The settings file " + g_path + " is open for reading only");
    }
  }
  return *g_owned;
}

void SetSettings(Settings* settings) { g_installed = settings; }

}  // namespace eng

#include "engine/Settings.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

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
  if (mode == Open::ExistingOnly) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec)) {
      error_ = "no such settings file: " + path_;
      return;
    }
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == Open::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    Fail("cannot open settings file " + path_);
    return;
  }
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_busy_timeout(db_, 2000);
  // Write-ahead log: a commit is one append and one wait for the disk (FULL waits at every
  // commit, which is what makes a save survive a power loss); an interrupted commit is simply
  // not there when the file is next opened. The log is folded back into the file on close.
  if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL")) {
    Fail("settings file " + path_ + " is not readable");
    return;
  }
  if (mode == Open::CreateIfMissing &&
      !Exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)")) {
    Fail("settings file " + path_ + " is not readable");
    return;
  }
  if (!LoadAll()) return;
}

Settings::~Settings() {
  if (db_) sqlite3_close(db_);
}

bool Settings::Fail(const std::string& what) {
  error_ = what;
  if (db_) {
    error_ += std::string(": ") + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  return false;
}

bool Settings::LoadAll() {
  Statement st(db_, "SELECT key, value FROM settings");
  if (!st) return Fail("settings file " + path_ + " holds no settings table");
  int rc;
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(st.stmt, 0) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(st.stmt, 0)));
    switch (sqlite3_column_type(st.stmt, 1)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<int64_t>(sqlite3_column_int64(st.stmt, 1));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 1));
        values_[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st.stmt, 1)));
        break;
      }
      default:
        break;  // other kinds are not ours; leave them in the file untouched
    }
  }
  if (rc != SQLITE_DONE) {
    values_.clear();
    return Fail("settings file " + path_ + " is not readable");
  }
  return true;
}

void Settings::SetBusyTimeoutMs(int ms) {
  if (db_) sqlite3_busy_timeout(db_, ms);
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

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
  values_[key] = std::move(value);
  dirty_[key] = true;
}

void Settings::SetInt(const std::string& key, int value) {
  values_[key] = static_cast<int64_t>(value);
  dirty_[key] = true;
}

void Settings::DeleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_[key] = true;
}

bool Settings::Save() {
  if (!db_) {
    if (error_.empty()) error_ = "settings file is not open";
    return false;
  }
  if (dirty_.empty()) return true;
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    error_ = std::string("cannot start saving settings: ") + sqlite3_errmsg(db_);
    return false;
  }
  bool ok = true;
  {
    Statement upsert(db_,
                     "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement erase(db_, "DELETE FROM settings WHERE key = ?1");
    ok = upsert && erase;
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
    return false;
  }
  dirty_.clear();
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
    if (!g_owned->IsOpen() && !g_path.empty()) {
      // A file we cannot read is put aside, never overwritten, and the game starts on a fresh one.
      std::error_code ec;
      if (std::filesystem::is_regular_file(g_path, ec)) {
        std::string aside = g_path + ".unreadable";
        for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = g_path + ".unreadable" + std::to_string(n);
        std::fprintf(stderr, "Settings: %s; kept aside as %s\n", g_owned->Error().c_str(), aside.c_str());
        g_owned.reset();
        std::filesystem::rename(g_path, aside, ec);
        // Its write-ahead log goes with it, so it can never be replayed into the new file.
        for (const char* suffix : {"-wal", "-shm"}) {
          std::error_code ignored;
          if (std::filesystem::exists(g_path + suffix, ignored)) std::filesystem::rename(g_path + suffix, aside + suffix, ignored);
        }
        if (!ec) g_owned = std::make_unique<Settings>(g_path);
        if (!g_owned) g_owned = std::make_unique<Settings>(std::string());
      }
    }
  }
  return *g_owned;
}

void SetSettings(Settings* settings) { g_installed = settings; }

}  // namespace eng

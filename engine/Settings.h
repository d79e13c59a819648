#pragma once
// Stored settings: string and integer values by key, kept in one SQLite file.
//
// All keys are read into memory when the file is opened; Get*/Set* work on memory only and
// Save() writes every changed key in one transaction, so a crash or power loss at any point
// leaves the file with either all the old values or all the new ones. Keys and values always
// travel as bound parameters, never as SQL text. The file is kept in write-ahead-log mode: while
// it is open, recent saves may sit in "<file>-wal" beside it until it is closed.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace eng {

class Settings {
 public:
  enum class Open {
    CreateIfMissing,  // the game: a missing file is a first start
    ExistingOnly,     // tools: a missing file is an error, and nothing is created
  };

  // An empty path gives settings that live in memory only (Save() then fails).
  explicit Settings(std::string path, Open mode = Open::CreateIfMissing);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // False when the file could not be opened or read; Error() says why. The values then live in
  // memory only and Save() fails, so an unreadable file is never overwritten by accident.
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

  bool HasKey(const std::string& key) const;
  // A key that holds the other kind reads as the default.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  bool IsString(const std::string& key) const;
  bool IsInt(const std::string& key) const;

  // Writes every change since the last successful Save() in one transaction and waits until it
  // is on disk. Returns false (and keeps the changes pending) when that fails.
  bool Save();
  bool HasUnsavedChanges() const { return !dirty_.empty(); }
  // How long Save() waits for another process that is writing the same file (default 2 s).
  void SetBusyTimeoutMs(int ms);

  // Every key currently held, for tools that list a file.
  std::map<std::string, std::variant<std::string, int64_t>> Snapshot() const { return values_; }

 private:
  using Value = std::variant<std::string, int64_t>;
  bool Fail(const std::string& what);
  bool LoadAll();

  std::string path_;
  std::string error_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  // Keys changed since the last save; a key missing from values_ is a pending delete.
  std::map<std::string, bool> dirty_;
};

// The stored settings the game uses. The launcher names the file once at start with
// SetSettingsPath before anything reads a setting; tests may install their own instance.
void SetSettingsPath(const std::string& path);
Settings& GetSettings();
// Installs an instance (not owned); nullptr goes back to the file named by SetSettingsPath.
void SetSettings(Settings* settings);

}  // namespace eng

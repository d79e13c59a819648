#pragma once
// Stored settings: string and integer values by key, kept in one SQLite file.
//
// All keys are read into memory when the file is opened; Get*/Set* work on memory only and
// Save() writes every changed key in one transaction, so a crash or power loss at any point
// leaves the file with either all the old values or all the new ones. Keys and values always
// travel as bound parameters, never as SQL text. The file is kept in write-ahead-log mode: while
// it is open, recent saves may sit in "<file>-wal" beside it until it is closed.
//
// A fault at open is told apart by kind: a file that is not an SQLite database (or fails its
// integrity check) is NotADatabase, the only kind a caller may put aside. A file another program
// holds locked is waited for a few seconds. A file that cannot be written (full disk, read-only
// folder, still locked after the wait) is read read-only: its values are all there, saving fails
// with SaveProblem() saying why, and every Save() tries again to open it for writing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Event.h"

struct sqlite3;

namespace eng {

class Settings {
 public:
  enum class Open {
    CreateIfMissing,  // the game: a missing file is a first start
    ExistingOnly,     // tools: a missing file is an error, and nothing is created
    ReadOnly,         // read what can be read and never write (a file that must stay as it is)
  };
  enum class Fault {
    None,
    NotADatabase,  // not an SQLite database, or damaged: nothing of it can be trusted
    Locked,        // another program held it locked for longer than the wait
    CannotWrite,   // full disk, read-only file or folder, or another I/O refusal
  };
  // How long opening waits for another program that holds the file locked (tests shorten it).
  static constexpr int kLockWaitMs = 10000;
  static void SetLockWaitMs(int ms) { lockWaitMs_ = ms > 0 ? ms : kLockWaitMs; }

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
  Fault fault() const { return fault_; }
  // The values were read, but the file is open for reading only (see SaveProblem()).
  bool IsReadOnly() const { return readOnly_; }
  // Non-empty while changes cannot reach the file, saying why; empty again after a good save.
  const std::string& SaveProblem() const { return saveProblem_; }
  // Stops every later save (a file that must not be written this run), with the reason.
  void BlockSaving(const std::string& why);
  // Raised when saving stops working or works again; the listener asks SaveProblem().
  static Event<const Settings&>& SavingChanged();

  // True for every key in the file, also those whose value is not held (see SkippedKeys()).
  bool HasKey(const std::string& key) const;
  // A key that holds the other kind reads as the default.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  bool IsString(const std::string& key) const;
  bool IsInt(const std::string& key) const;
  // Keys left unread in the file because their value is over the size limit, with its size in
  // bytes. They stay in the file untouched unless a value is set under the same key.
  const std::map<std::string, int64_t>& SkippedKeys() const { return skipped_; }
  // Renames a key with whatever it holds (also a value not held in memory) at the next Save().
  void MoveKey(const std::string& from, const std::string& to);

  // Writes every change since the last successful Save() in one transaction and waits until it
  // is on disk. Returns false (and keeps the changes pending) when that fails.
  bool Save();
  bool HasUnsavedChanges() const { return !dirty_.empty() || !moves_.empty(); }
  // How long Save() waits for another process that is writing the same file (default 2 s).
  void SetBusyTimeoutMs(int ms);

  // Every key currently held, for tools that list a file.
  std::map<std::string, std::variant<std::string, int64_t>> Snapshot() const { return values_; }

 private:
  using Value = std::variant<std::string, int64_t>;
  bool Fail(const std::string& what);
  bool OpenWritable(Open mode, int lockWaitMs);
  bool OpenReadOnly();
  bool LoadAll();
  bool TryReopenWritable();
  // A save problem starts (told once) or ends: logged, and SavingChanged() raised.
  void NoteSaveProblem(const std::string& why);
  void TellSaveProblem();
  void NoteSaveWorks();
  friend Settings& GetSettings();
  void Forget(const std::string& key);

  static inline int lockWaitMs_ = kLockWaitMs;
  std::string path_;
  std::string error_;
  sqlite3* db_ = nullptr;
  Fault fault_ = Fault::None;
  bool readOnly_ = false;
  bool retryWritable_ = false;
  std::string saveProblem_;
  std::map<std::string, Value> values_;
  std::map<std::string, int64_t> skipped_;
  // Keys holding a kind we do not read (blob, real, null); kept in the file as they are.
  std::map<std::string, int> foreign_;
  std::vector<std::pair<std::string, std::string>> moves_;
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

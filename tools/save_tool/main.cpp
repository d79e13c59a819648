// sandreach-save: the stored player record for players and support staff.
//
//   sandreach-save show FILE [--key KEY] [--compact]   the record as readable JSON
//   sandreach-save export SETTINGS [--key KEY]         the Base64 text players paste between devices
//   sandreach-save import SETTINGS TEXTFILE|-          puts such a text into a settings file
//   sandreach-save check FILE                          tells whether the game can load FILE
//
// FILE is a settings file or a file holding the Base64 text as stored under "GameData". KEY is
// the settings key to read (GameData by default; GameDataBackup and GameDataUnreadable<n> are the
// copies the game keeps). Errors say what is wrong and exit with a non-zero code: 1 for a record
// that cannot be used, 2 for a wrong command line or a file that cannot be opened.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/PlayerStatJson.h"
#include "player/UserData.h"

namespace {

constexpr int kBadRecord = 1;
constexpr int kUsage = 2;

int Usage() {
  std::cerr << "usage:\n"
               "  sandreach-save show FILE [--key KEY] [--compact]\n"
               "  sandreach-save export SETTINGS [--key KEY]\n"
               "  sandreach-save import SETTINGS TEXTFILE|-\n"
               "  sandreach-save check FILE\n"
               "FILE is a settings file or a file holding the record's Base64 text.\n";
  return kUsage;
}

int Fail(int code, const std::string& message) {
  std::cerr << "sandreach-save: " << message << "\n";
  return code;
}

// Longest text file we read; a record text is a few tens of kilobytes.
constexpr size_t kMaxTextFile = UserData::kMaxStoredTextBytes + 1024;

std::optional<std::string> ReadAll(std::istream& in, std::string* error) {
  std::string text;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxTextFile) {
      *error = "the text is far longer than any record";
      return std::nullopt;
    }
  }
  return text;
}

std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  s.erase(0, s.find_first_not_of(ws));
  s.erase(s.find_last_not_of(ws) + 1);
  return s;
}

bool IsSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  return in.gcount() == 16 && std::string(head, 16) == std::string("SQLite format 3\0", 16);
}

// The record text held by FILE: a settings file's key, or the whole of a text file.
struct Source {
  std::string text;
  std::string what;  // for messages: "GameData of settings.db", "record.txt"
};

std::optional<Source> Load(const std::string& path, const std::string& key, int* code, std::string* error) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    *code = kUsage;
    *error = "cannot open " + path;
    return std::nullopt;
  }
  if (IsSettingsFile(path)) {
    eng::Settings settings(path, eng::Settings::Open::ExistingOnly);
    if (!settings.IsOpen()) {
      *code = kUsage;
      *error = settings.Error();
      return std::nullopt;
    }
    if (auto big = settings.SkippedKeys().find(key); big != settings.SkippedKeys().end()) {
      *code = kBadRecord;
      *error = "\"" + key + "\" of " + path + " holds " + std::to_string(big->second) + " bytes, more than can be read";
      return std::nullopt;
    }
    if (!settings.IsString(key) || settings.GetString(key).empty()) {
      *code = kBadRecord;
      *error = path + " holds no record under \"" + key + "\"";
      return std::nullopt;
    }
    return Source{settings.GetString(key), "\"" + key + "\" of " + path};
  }
  auto text = ReadAll(probe, error);
  if (!text) {
    *code = kBadRecord;
    *error = path + ": " + *error;
    return std::nullopt;
  }
  std::string t = Trim(*text);
  if (t.empty()) {
    *code = kBadRecord;
    *error = path + " is empty";
    return std::nullopt;
  }
  return Source{t, path};
}

struct Args {
  std::vector<std::string> positional;
  std::string key = UserData::kGameDataKey;
  bool compact = false;
};

std::optional<Args> Parse(int argc, char** argv) {
  Args a;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--key" && i + 1 < argc)
      a.key = argv[++i];
    else if (s == "--compact")
      a.compact = true;
    else if (s.size() > 1 && s[0] == '-' && s != "-")
      return std::nullopt;
    else
      a.positional.push_back(s);
  }
  return a;
}

int Show(const Args& a) {
  if (a.positional.size() != 1) return Usage();
  int code = 0;
  std::string error;
  auto src = Load(a.positional[0], a.key, &code, &error);
  if (!src) return Fail(code, error);
  auto record = UserData::FromStoredText(src->text, &error);
  if (!record) return Fail(kBadRecord, src->what + " is not a readable record: " + error);
  std::string json = PlayerStatJson::ToJson(*record);
  if (a.compact)
    std::cout << json << "\n";
  else
    std::cout << nlohmann::ordered_json::parse(json).dump(2) << "\n";
  return 0;
}

int Export(const Args& a) {
  if (a.positional.size() != 1) return Usage();
  if (!IsSettingsFile(a.positional[0])) return Fail(kUsage, a.positional[0] + " is not a settings file");
  int code = 0;
  std::string error;
  auto src = Load(a.positional[0], a.key, &code, &error);
  if (!src) return Fail(code, error);
  if (!UserData::FromStoredText(src->text, &error))
    return Fail(kBadRecord, src->what + " is not a readable record: " + error);
  std::cout << src->text << "\n";
  return 0;
}

int Import(const Args& a) {
  if (a.positional.size() != 2) return Usage();
  const std::string& settingsPath = a.positional[0];
  std::string error;
  std::optional<std::string> text;
  if (a.positional[1] == "-") {
    text = ReadAll(std::cin, &error);
  } else {
    std::ifstream in(a.positional[1], std::ios::binary);
    if (!in) return Fail(kUsage, "cannot open " + a.positional[1]);
    text = ReadAll(in, &error);
  }
  if (!text) return Fail(kBadRecord, error);
  std::string t = Trim(*text);
  if (t.empty()) return Fail(kBadRecord, "the text to import is empty");
  eng::Settings settings(settingsPath);
  if (!settings.IsOpen()) return Fail(kUsage, settings.Error());
  if (!UserData::ReplaceStoredRecord(settings, t, &error)) return Fail(kBadRecord, "not imported: " + error);
  std::cerr << "imported into " << settingsPath << "; the record it replaced is kept as \"" << UserData::kBackupKey
            << "\"\n";
  return 0;
}

int Check(const Args& a) {
  if (a.positional.size() != 1) return Usage();
  const std::string& path = a.positional[0];
  std::string error;
  auto report = [&](const std::string& what, const std::string& text) {
    auto record = UserData::FromStoredText(text, &error);
    if (!record) {
      std::cout << what << ": unreadable (" << error << ")\n";
      return false;
    }
    bool valid = UserData::PassesValidityTest(*record, true);
    std::cout << what << ": readable, pyramid level " << static_cast<int>(record->currentPyramidLevel) + 1 << ", gold "
              << record->currentGold.ToString() << ", gems " << record->gem
              << (valid ? "" : "; the game would start over (tutorial not finished or a starting building locked)")
              << "\n";
    return valid;
  };
  if (!IsSettingsFile(path)) {
    int code = 0;
    auto src = Load(path, a.key, &code, &error);
    if (!src) return Fail(code, error);
    return report(path, src->text) ? 0 : kBadRecord;
  }
  eng::Settings settings(path, eng::Settings::Open::ExistingOnly);
  if (!settings.IsOpen()) return Fail(kUsage, settings.Error());
  bool ok = true;
  const auto& skipped = settings.SkippedKeys();
  if (settings.HasKey(UserData::kGameDataKey) && !settings.IsString(UserData::kGameDataKey)) {
    auto big = skipped.find(UserData::kGameDataKey);
    std::cout << UserData::kGameDataKey << ": unreadable ("
              << (big != skipped.end() ? std::to_string(big->second) + " bytes, more than can be read" : "not text")
              << "); the game keeps it aside whole and starts a new record\n";
    ok = false;
  } else if (settings.GetString(UserData::kGameDataKey).empty()) {
    std::cout << UserData::kGameDataKey << ": none (the game starts a new record)\n";
    ok = false;
  } else {
    ok = report(UserData::kGameDataKey, settings.GetString(UserData::kGameDataKey));
  }
  if (settings.IsString(UserData::kBackupKey)) report(UserData::kBackupKey, settings.GetString(UserData::kBackupKey));
  for (const auto& [key, value] : settings.Snapshot()) {
    if (key.rfind(UserData::kUnreadableKeyPrefix, 0) == 0)
      std::cout << key << ": a record text the game could not read, kept aside\n";
  }
  // Values too large to read are left in the file as they are; every other key still loads.
  for (const auto& [key, bytes] : skipped)
    std::cout << key << ": a stored value of " << bytes
              << " bytes, over the size limit; skipped and left in the file\n";
  return ok ? 0 : kBadRecord;
}

}  // namespace

int main(int argc, char** argv) {
  eng::Log::SetConsole(false);
  if (argc < 2) return Usage();
  auto args = Parse(argc, argv);
  if (!args) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "show") return Show(*args);
  if (cmd == "export") return Export(*args);
  if (cmd == "import") return Import(*args);
  if (cmd == "check") return Check(*args);
  return Usage();
}

#pragma once
// The developer log: plain text lines for whoever runs or debugs the game, never shown to the
// player. Lines go to the console, to an optional file and to a small in-memory tail that tests
// can read back.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Debug(std::string_view message);

  // Also write every line to this file (appending); an empty path closes the file sink.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Console output on or off (on by default; tests and tools may mute it).
  static void SetConsole(bool on);

  // The last lines written, oldest first, each as "[level] message".
  static std::vector<std::string> Recent();
  // True when one of the recent lines contains the text.
  static bool RecentContains(std::string_view text);
  static void ClearRecent();
  static void SetRecentCapacity(std::size_t lines);
  // Error lines written since the start (or the last ResetErrorCount), however many the tail kept.
  static std::size_t ErrorCount();
  static void ResetErrorCount();
  static void Flush();
};

}  // namespace eng

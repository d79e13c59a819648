/*
 * Fans each log line out to several destinations that share one mutex-guarded state. Write is the
 * single path for all four levels: it feeds the console, the file if one is open, a start-up
 * buffer and the in-memory tail, and counts errors. OpenFile swaps the file logger and, on the
 * first success, replays the start-up buffer into it. The mutex is not recursive, so code that
 * holds it must not call back into Log.
 */
#include "engine/Log.h"

#include <spdlog/details/log_msg_buffer.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleOn = true;
  std::deque<std::string> recent;
  std::size_t capacity = 512;
  std::size_t errors = 0;
  // Lines written before the log file was first opened (the start-up ones), written into the
  // file when it opens so the file tells the whole story.
  bool fileOpenedOnce = false;
  // Each entry owns a copy of its message, and the level is kept beside it for the replay in
  // OpenFile.
  std::vector<std::pair<spdlog::details::log_msg_buffer, spdlog::level::level_enum>> early;
  static constexpr std::size_t kEarlyLines = 256;

  LogState() {
    console = std::make_shared<spdlog::logger>("sandreach", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    console->set_level(spdlog::level::debug);
  }
};

// Built on first use, which C++ makes thread-safe, so logging from another file's static
// initialiser still finds a constructed state.
LogState& State() {
  static LogState state;
  return state;
}

void Write(spdlog::level::level_enum level, const char* tag, std::string_view message) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The message goes in as an argument and not as the format string, so braces in it are printed
  // as they are.
  if (s.consoleOn) s.console->log(level, "{}", message);
  if (s.file) s.file->log(level, "{}", message);
  // Filling stops at 256 lines, so the earliest ones are kept, while the tail below drops its
  // oldest. After the first successful open nothing more is buffered, even if the file is closed
  // later.
  if (!s.fileOpenedOnce && s.early.size() < LogState::kEarlyLines) {
    // log_msg only views the text, which belongs to the caller; log_msg_buffer copies it. The time
    // is taken here, so a replayed line shows when it was written and not when the file opened.
    spdlog::details::log_msg msg(spdlog::source_loc{}, "sandreach", level,
                                 spdlog::string_view_t(message.data(), message.size()));
    s.early.emplace_back(spdlog::details::log_msg_buffer(msg), level);
  }
  std::string line;
  line.reserve(message.size() + 12);
  line.append("[").append(tag).append("] ").append(message);
  s.recent.push_back(std::move(line));
  if (level == spdlog::level::err) ++s.errors;
  while (s.recent.size() > s.capacity) s.recent.pop_front();
}

}  // namespace

void Log::Info(std::string_view m) { Write(spdlog::level::info, "info", m); }
void Log::Warning(std::string_view m) { Write(spdlog::level::warn, "warning", m); }
void Log::Error(std::string_view m) { Write(spdlog::level::err, "error", m); }
void Log::Debug(std::string_view m) { Write(spdlog::level::debug, "debug", m); }

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The previous file is let go first, so a failed open leaves no file logger at all instead of
  // the old one.
  s.file.reset();
  if (path.empty()) return true;
  try {
    s.file = std::make_shared<spdlog::logger>("sandreach_file",
                                              std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    s.file->set_level(spdlog::level::debug);
    s.file->flush_on(spdlog::level::warn);
    if (!s.fileOpenedOnce) {
      for (const auto& [msg, level] : s.early) s.file->log(msg.time, spdlog::source_loc{}, level, msg.payload);
      s.early.clear();
      // Set only after the replay. If opening throws, the buffer and this flag stay as they were,
      // and a later OpenFile can still write the early lines.
      s.fileOpenedOnce = true;
    }
    return true;
  } catch (const std::exception&) {
    s.file.reset();
    return false;
  }
}

void Log::CloseFile() { OpenFile(""); }

void Log::SetConsole(bool on) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.consoleOn = on;
}

std::vector<std::string> Log::Recent() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return {s.recent.begin(), s.recent.end()};
}

// Searches the stored form, prefix included, so "[error]" finds any error line still in the tail.
// An empty text matches as soon as the tail holds a line.
bool Log::RecentContains(std::string_view text) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& line : s.recent)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void Log::ClearRecent() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.recent.clear();
}

void Log::SetRecentCapacity(std::size_t lines) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // At least one line is kept, so a capacity of 0 becomes 1. Shrinking drops the oldest lines at
  // once.
  s.capacity = lines == 0 ? 1 : lines;
  while (s.recent.size() > s.capacity) s.recent.pop_front();
}

std::size_t Log::ErrorCount() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.errors;
}

void Log::ResetErrorCount() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.errors = 0;
}

void Log::Flush() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.console->flush();
  if (s.file) s.file->flush();
}

}  // namespace eng

/*
 * Answers questions about the machine: the time in ticks, the local offset from UTC and the
 * player's language. Callers reach it through GetDevice, which returns the installed override or
 * else one shared system device.
 */
#include "engine/Device.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace eng {

SystemDevice::SystemDevice()
    : rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int64_t SystemDevice::UtcNowTicks() {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // A tick is 100 nanoseconds, so each microsecond counts as 10: 3 us after the Unix epoch adds
  // 30.
  return kUnixEpochTicks + us * 10;
}

int64_t SystemDevice::UtcOffsetTicks(int64_t utcTicks) {
  // The offset is the one in force at the given moment, daylight saving included; at two hours
  // east of UTC tm_gmtoff is 7200.
  std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

std::string SystemDevice::SystemLanguage() {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string_view code;
  // The first variable that is set and not empty decides; later ones aren't consulted.
  for (const char* v : vars) {
    const char* s = std::getenv(v);
    if (s && *s) {
      code = s;
      break;
    }
  }
  if (code.empty() || code == "C" || code == "POSIX") return "English";
  // Matching by prefix ignores region and encoding: "de_AT.UTF-8" starts with "de" and gives
  // German. The longer Chinese prefixes must therefore be tried before plain "zh".
  auto is = [&](std::string_view p) { return code.substr(0, p.size()) == p; };
  if (is("zh_TW") || is("zh_HK") || is("zh_MO") || is("zh-Hant") || is("zh_Hant")) return "ChineseTraditional";
  if (is("zh_CN") || is("zh_SG") || is("zh-Hans") || is("zh_Hans")) return "ChineseSimplified";
  // Chinese with neither a script nor a region that implies one.
  if (is("zh")) return "Chinese";
  struct Map {
    const char* prefix;
    const char* name;
  };
  static constexpr Map kMap[] = {
      {"ko", "Korean"},     {"en", "English"},    {"ja", "Japanese"},   {"de", "German"},    {"it", "Italian"},
      {"es", "Spanish"},    {"fr", "French"},     {"pt", "Portuguese"}, {"th", "Thai"},      {"ru", "Russian"},
      {"sv", "Swedish"},    {"nl", "Dutch"},      {"pl", "Polish"},     {"tr", "Turkish"},   {"ar", "Arabic"},
      {"da", "Danish"},     {"fi", "Finnish"},    {"nb", "Norwegian"},  {"no", "Norwegian"}, {"uk", "Ukrainian"},
      {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"cs", "Czech"},      {"el", "Greek"},     {"hu", "Hungarian"}};
  for (const auto& m : kMap)
    if (is(m.prefix)) return m.name;
  return "Unknown";
}

namespace {
Device* g_override = nullptr;
}

Device& GetDevice() {
  if (g_override) return *g_override;
  static SystemDevice system;
  return system;
}

// The pointer isn't owned, so the device must outlive its use here; null brings the system device
// back.
void SetDevice(Device* device) { g_override = device; }

}  // namespace eng

/*
 * Answers what the cloud slot holds and turns save time texts into DateTime values. GetIsGameData
 * passes the slot two callbacks; each stores its result in the shared instance before calling the
 * caller's function, so that function can already read the new state. ParseSaveTime walks the text
 * once with a single position and gives up at the first part that does not fit.
 */
#include "player/PlatformCloudSave.h"

#include <cctype>

#include "engine/CloudSlots.h"
#include "engine/Device.h"
#include "engine/GameServices.h"
#include "engine/Log.h"

namespace {

PlatformCloudSave g_instance;

DateTime LocalNow() { return DateTime(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local); }

// Reads digits into out; false at anything else or at the end.
bool Number(std::string_view t, size_t& at, size_t minLen, size_t maxLen, int& out) {
  // The position moves past digits even when false is returned, so callers must stop at a failure.
  // The largest maxLen used is 4, which keeps the sum far inside an int.
  size_t n = 0;
  out = 0;
  while (at < t.size() && n < maxLen && std::isdigit(static_cast<unsigned char>(t[at]))) {
    out = out * 10 + (t[at++] - '0');
    ++n;
  }
  return n >= minLen;
}

}  // namespace

PlatformCloudSave& PlatformCloudSave::GetInstance() { return g_instance; }

// Assigns into the same object, so references from GetInstance stay valid.
void PlatformCloudSave::ResetStatics() { g_instance = PlatformCloudSave(); }

std::optional<DateTime> PlatformCloudSave::ParseSaveTime(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // Three numbers of the date, then hours, minutes and optional seconds.
  size_t at = 0;
  int a = 0, b = 0, c = 0, h = 0, mi = 0, s = 0;
  const size_t firstStart = at;
  if (!Number(text, at, 1, 4, a)) return std::nullopt;
  // Exactly four leading digits mean the year comes first.
  const bool yearFirst = at - firstStart == 4;
  auto sep = [&](std::string_view allowed) {
    if (at < text.size() && allowed.find(text[at]) != std::string_view::npos) {
      ++at;
      return true;
    }
    return false;
  };
  if (!sep("/-.") || !Number(text, at, 1, 2, b) || !sep("/-.") || !Number(text, at, 1, 4, c)) return std::nullopt;
  // "2024/03/05" gives a=2024, b=3, c=5; "3/5/2024" gives a=3, b=5, c=2024. Both are 5 March 2024.
  int year = yearFirst ? a : c, month = yearFirst ? b : a, day = yearFirst ? c : b;
  // With the year last it needs four digits: "3/5/24" leaves c at 24 and is refused.
  if (!yearFirst && c < 1000) return std::nullopt;
  if (at < text.size()) {
    if (!sep(" T")) return std::nullopt;
    while (at < text.size() && text[at] == ' ') ++at;
    if (!Number(text, at, 1, 2, h) || !sep(":") || !Number(text, at, 2, 2, mi)) return std::nullopt;
    if (sep(":") && !Number(text, at, 2, 2, s)) return std::nullopt;
    // Fractions and a zone mark are dropped: the text is shown, not compared across zones.
    if (at < text.size() && text[at] == '.') {
      ++at;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    if (at != text.size()) return std::nullopt;
  }
  // The month must be checked before it indexes kDays below.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  // February holds 29 here; the leap test then refuses 29 February 2023 but accepts it in 2024.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
  return DateTime::FromParts(year, month, day, h, mi, s, 0, DateTimeKind::Local);
}

void PlatformCloudSave::GetIsGameData(const std::string& fileName, std::function<void()> loadSuccess,
                                      std::function<void()> loadFailed) {
  eng::CloudSlots* slots = eng::GetCloudSlots();
  eng::GameServices* services = eng::GetGameServices();
  // Also serves as the slot's failure callback. lastSaveTime keeps its earlier value here, so it
  // has meaning only while isExistSaveData is true.
  auto none = [this, loadFailed] {
    isExistSaveData = false;
    cloudPlayedSeconds = 0;
    if (loadFailed) loadFailed();
  };
  // Only a present but signed-out service stops the request; a platform without game services
  // still asks the slot.
  if (!slots || (services && !services->IsSignedIn())) {
    none();
    return;
  }
  slots->Info(
      fileName, false,
      [this, loadSuccess](eng::CloudSlots::SlotInfo info) {
        isExistSaveData = true;
        cloudPlayedSeconds = info.playedSeconds;
        if (auto t = ParseSaveTime(info.savedAt)) {
          lastSaveTime = *t;
        } else {
          if (!info.savedAt.empty()) eng::Log::Warning("cloud copy: save time '" + info.savedAt + "' not understood");
          lastSaveTime = LocalNow().Date().AddDays(-10);
        }
        if (loadSuccess) loadSuccess();
      },
      none);
}

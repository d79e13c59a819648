/*
 * Appends game events as JSON lines to a local file. The named event methods only choose an event
 * name and parameters; Send does the rest, checking the stored switch, finding the path and
 * writing the line. The switch is read again for every event, so SetEnabled takes effect from the
 * next one.
 */
#include "ui/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "core/DateTime.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

const char* AnimalName(AnimalType type) {
  // Indexed by the enum's value, so the order must match AnimalType and there must be a name for
  // each value below Count.
  static const char* kNames[] = {"Cat", "Cow", "Dog_GreatDane", "Wolf", "Horse", "Giraffe", "Elephant", "Crocodile"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(AnimalType::Count) ? kNames[i] : "None";
}

}  // namespace

bool AnalyticsManager::Enabled() { return eng::GetSettings().GetInt(kEnabledKey, 1) != 0; }

void AnalyticsManager::SetEnabled(bool on) {
  eng::GetSettings().SetInt(kEnabledKey, on ? 1 : 0);
  eng::GetSettings().Save();
}

std::string AnalyticsManager::FilePath() {
  const std::string& settings = eng::GetSettings().Path();
  if (settings.empty()) return {};
  return (std::filesystem::path(settings).parent_path() / "analytics.jsonl").string();
}

void AnalyticsManager::Send(const std::string& name, const Params& params, bool secondService, bool numbers) {
  if (!Enabled()) return;
  const std::string path = FilePath();
  if (path.empty()) return;
  nlohmann::json line;
  // Invariant form, UTC, whatever the device's language and zone.
  const DateTime now(eng::GetDevice().UtcNowTicks(), DateTimeKind::Utc);
  line["time"] = now.Format("yyyy-MM-dd") + "T" + now.Format("HH:mm:ss") + "Z";
  line["event"] = name;
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [key, value] : params) {
    // stoll throws on text that does not start with a number or does not fit, and the value is
    // then stored as a string: "7" becomes 7, "abc" stays "abc".
    if (numbers) {
      try {
        p[key] = std::stoll(value);
        continue;
      } catch (const std::exception&) {
      }
    }
    p[key] = value;
  }
  line["params"] = p;
  if (secondService) line["alsoSecondService"] = true;
  // Append mode keeps the earlier events, and binary mode keeps the line end a single '\n' on
  // every platform.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  if (!out) eng::Log::Warning("analytics event not written: " + path);
}

void AnalyticsManager::GemSpendItem(const std::string& items) { Send("GemSpend_" + items); }
void AnalyticsManager::AdTypeLogEvent(const std::string& adsType) { Send("Ad_" + adsType, {}, true); }
void AnalyticsManager::TutorialStartLogEvent() { Send("tutorial_begin"); }
void AnalyticsManager::TutorialEndLogEvent() { Send("tutorial_end"); }
void AnalyticsManager::QuestClearLogEvent(int index) { Send("Quest" + std::to_string(index)); }
void AnalyticsManager::AnimalLogEvent(AnimalType type, int level) {
  // The animal's name is the parameter key and the level its value, so a Cow at level 3 gives
  // {"Cow":3}.
  Send("Animal", {{AnimalName(type), std::to_string(level)}}, false, true);
}
void AnalyticsManager::Achievement(const std::string& achievementName) { Send("Achievement_" + achievementName); }
void AnalyticsManager::HomingPigeon(int count) {
  Send("HomingPigeon", {{"Count", std::to_string(count)}}, false, true);
}
